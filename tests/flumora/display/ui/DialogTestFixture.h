/*
 * Gives dialog tests a stage, an optional running application and a record of what the host was
 * asked and what the dialogs reported. SetUp prepares fonts, view and background. A test that
 * needs the application calls startApp, which points the save store at a temporary folder,
 * installs a RecordingHost through the bridge factory and builds the application. shown puts a
 * dialog on the stage and copies its button events into reports; clickOn and pressOption cause
 * such events through the stage, and actions reads them back. TearDown resets the static state
 * that startApp set.
 */
#pragma once
#include "AppContext.h"
#include "Application.h"
#include "display/FontLibrary.h"
#include "display/ui/AbstractModalDialog.h"
#include "events/UIEvent.h"
#include "runtime/Stage.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/bridge/NWBridge.h"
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

// A host that records what the game asks of it.
class RecordingHost : public vozevozeruvu::NWBridge {
public:
    bool catchEscape() const override { return false; }
    QString getLocalPlayState() const override { return {}; }
    void setPlayState(const QString&) override {}
    void log(const QString&) override {}
    bool isFullScreenAvailable(int, int, int) const override { return true; }
    void setFullScreenOn(int, int, int) override { ++fullScreenOn; }
    void exitFullScreen() override { ++fullScreenOff; }
    // Keeps the values in call order, so a test can check both how often the correction was set
    // and to what.
    void setAspectCorrection(bool on) override { aspect.push_back(on); }
    bool wasWideScreenAtStart() const override { return true; }
    // Answers true without opening anything; a test reads the address from opened.
    bool browseToUrl(const QString& address) override { opened.append(address); return true; }
    void exitApp() override {}
    void maximizeApp() override {}
    bool isWindows() const override { return windows; }

    // startApp sets this before it builds the application, so code run during construction already
    // sees it.
    bool windows = false;
    int fullScreenOn = 0;
    int fullScreenOff = 0;
    std::vector<bool> aspect;
    QStringList opened;
};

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
        // Only tests that called startApp have an application. The sounds are stopped separately
        // because the sound manager is not owned by it and lives on.
        if (app) {
            stage().removeChild(app.get());
            app.reset();
            vozevozeruvu::SoundManager::getInstance().stopMusic();
            vozevozeruvu::SoundManager::getInstance().stopAllSounds();
        }
        // These settings are static and shared by the whole test process, so they are reset even
        // when no application was started.
        flumora::Application::resetForTests();
        flumora::Application::setBridgeFactory(nullptr);
        vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory({});
        StageFixture::TearDown();
    }

    void startApp(bool windowsHost = false)
    {
        ASSERT_TRUE(store.isValid());
        // The storage folder and the bridge factory must both be in place before the Application
        // is constructed further down.
        vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(store.path());
        flumora::Application::resetForTests();
        host = std::make_shared<RecordingHost>();
        host->windows = windowsHost;
        // The static factory captures only a weak pointer, so it does not keep the host alive;
        // once the host is gone, lock() gives null.
        std::weak_ptr<RecordingHost> weak = host;
        flumora::Application::setBridgeFactory([weak](vozevozeruvu::HostBridgeTarget*) { return weak.lock(); });
        app = std::make_shared<flumora::Application>();
        stage().addChild(app);
        app->setVisible(false);
        ASSERT_NE(flumora::Application::getConfig(), nullptr);
        ASSERT_NE(flumora::Application::getGameState(), nullptr);
    }

    // What the store holds under the key, read back as the next launch would.
    std::optional<QVariantMap> stored(const QString& key) const
    {
        // A new manager is made for each call, so changes that sit only in the running
        // application's config do not show. The options tests rely on this to tell a changed
        // setting from a stored one.
        return vozevozeruvu::SOSaveStateManagerImpl::create(flumora::Application::APP_ID + flumora::Application::VERSION,
                                                            store.path())
            ->storedForm(key);
    }

    // Adds the dialog to the stage and records every "buttonSelect" it sends.
    template <class T>
    std::shared_ptr<T> shown(std::shared_ptr<T> dialog)
    {
        stage().addChild(dialog);
        // The listener captures the fixture, and entries from several dialogs pile up in reports,
        // so a test that shows dialogs in a loop must clear it each round.
        dialog->template on<flumora::UIEvent>(flumora::UIEvent::BUTTON_SELECT,
                                              [this](flumora::UIEvent& e) { reports.push_back({e.action, e.params}); });
        return dialog;
    }

    void clickOn(const runtime::DisplayObject& obj)
    {
        // The bounds are taken in stage coordinates, so nesting does not matter: an object
        // reaching from x = 100 to 140 on the stage is clicked at 120.
        const runtime::Point c = obj.getBounds(&stage()).center();
        click(c.x(), c.y());
    }

    // Clicks the dialog's button whose option has this label.
    void pressOption(const flumora::AbstractModalDialog& dialog, const QString& label)
    {
        const auto& options = dialog.options();
        // Pairs options() with getButtonList() by index, so both must keep the same order. The
        // first matching label wins.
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

    // Declared first and so destroyed last: the folder is deleted only after the application and
    // the host are gone.
    QTemporaryDir store;
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<flumora::Application> app;
    std::vector<Report> reports;
};

} // namespace dialogtest
