/*
 * Works out how wide a dialog's row of buttons will be before the buttons exist, and can make a
 * container at least that wide, so that content can be centred over the row.
 */
#include "flumora/display/ui/ModalRowMetrics.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/Shape.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <algorithm>

namespace flumora {

namespace {
constexpr double kButtonScale = 1.25;
} // namespace

double ModalRowMetrics::rowWidth(const AbstractModalDialog::OptionList& options)
{
    // Answered first because the number of gaps below, size() - 1, has no meaning for an empty
    // row.
    if (options.empty())
        return 0;
    const runtime::BitmapDataPtr picture =
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::ModalButtonBitmap);
    // Without a picture the labels alone decide the width.
    const double pictureWidth = picture ? picture->width() : 0;
    double width = 0;
    for (const AbstractModalDialog::Option& option : options) {
        // A label longer than the picture reaches beyond it on both sides.
        const double label = vozevozeruvu::TextFactory::createTextField(
                                 vozevozeruvu::TextFactory::getHtmlText(option.label, 20, 0xFFFFFF, false, false,
                                                                        QString(FontLibrary::neuropol)))
                                 ->width();
        // With a picture of 100, labels of 60 and 140 give 125 + 175 = 300, to which one gap is
        // added at the end.
        width += std::max(pictureWidth, label) * kButtonScale;
    }
    return width + AbstractModalDialog::BUTTON_SPACING * double(options.size() - 1);
}

void ModalRowMetrics::reserveWidth(runtime::DisplayObjectContainer& container, double width)
{
    // A fully transparent fill shows nothing but still counts toward the container's width. It
    // ignores the mouse and goes in at index 0, behind the other children, so it covers none of
    // them.
    auto strip = std::make_shared<runtime::Shape>();
    strip->graphics().beginFill(0x000000, 0);
    strip->graphics().drawRect(0, 0, width, 1);
    strip->graphics().endFill();
    strip->setMouseEnabled(false);
    container.addChildAt(strip, 0);
}

} // namespace flumora
