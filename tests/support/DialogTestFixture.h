#pragma once
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Stage.h"
#include "support/FakeHostBridge.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "support/TestApplication.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace dialogtest {

// What a dialog reported.
struct Report {
    QString action;
    std::optional<QVariantMap> params;
};

// A stage on the manual clock showing the UI rectangle, with the game's fonts; on request the
// real application started against an empty store in a temporary folder (it is hidden, so
// screenshots show the dialogs alone).
class DialogTestFixture : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        stage().setVisibleRect(flumora::AppContext::screenRect());
        stage().setColor(0x0B1A33);
    }

    void TearDown() override
    {
        endApp();
        StageFixture::TearDown();
    }

    // The application started on the fixture's store (an earlier one taken down first), with a
    // host that has full screen and was wide at start.
    void startApp(bool windowsHost = false)
    {
        ASSERT_TRUE(store.isValid());
        endApp();
        host = std::make_shared<testsupport::FakeHostBridge>();
        host->fullScreenAvailable = true;
        host->wideAtStart = true;
        host->windows = windowsHost;
        running = std::make_unique<testsupport::TestApplication>(stage(), true, host, store.path());
        app = running->appPtr();
        ASSERT_NE(flumora::Application::getConfig(), nullptr);
        ASSERT_NE(flumora::Application::getGameState(), nullptr);
    }

    // What the store holds under the key, read back as the next launch would.
    std::optional<QVariantMap> stored(const QString& key) const
    {
        return vozevozeruvu::SOSaveStateManagerImpl::create(flumora::Application::APP_ID + flumora::Application::VERSION,
                                                            store.path())
            ->storedForm(key);
    }

    // Adds the dialog to the stage and records every "buttonSelect" it sends.
    template <class T>
    std::shared_ptr<T> shown(std::shared_ptr<T> dialog)
    {
        stage().addChild(dialog);
        dialog->template on<flumora::UIEvent>(flumora::UIEvent::BUTTON_SELECT,
                                              [this](flumora::UIEvent& e) { reports.push_back({e.action, e.params}); });
        return dialog;
    }

    void clickOn(const runtime::DisplayObject& obj)
    {
        const runtime::Point c = obj.getBounds(&stage()).center();
        click(c.x(), c.y());
    }

    // Clicks the dialog's button whose option has this label.
    void pressOption(const flumora::AbstractModalDialog& dialog, const QString& label)
    {
        const auto& options = dialog.options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].label == label)
                return clickOn(*dialog.getButtonList()[i]);
        FAIL() << "no option " << label.toStdString();
    }

    std::vector<QString> actions() const
    {
        std::vector<QString> out;
        for (const Report& r : reports)
            out.push_back(r.action);
        return out;
    }

    void screenshot(const QString& name)
    {
        testsupport::Screenshot::save(stage().renderToImage(flumora::AppContext::screenRect(), QSize(1024, 600)), name);
    }

    // Takes the application down, as the end of the program would; the store stays.
    void endApp()
    {
        app.reset();
        running.reset();
    }

    QTemporaryDir store;
    std::shared_ptr<testsupport::FakeHostBridge> host;
    std::shared_ptr<flumora::Application> app;
    std::unique_ptr<testsupport::TestApplication> running;
    std::vector<Report> reports;
};

} // namespace dialogtest
