#pragma once
#include "flumora/Application.h"
#include "runtime/Stage.h"
#include "support/FakeHostBridge.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace testsupport {

// The real application for a test that needs the one instance the rest of the game asks
// (Application::getInstance()): made against a store folder (by default an empty temporary one of
// its own) and a fake host (by default one as FakeHostBridge comes). Started, it stands hidden at
// the bottom of the stage, where its start-up has run (records, layers, the campaign as the
// progress in play); not started, it is only made. When it goes it takes the application down and
// forgets it, with the store folder and the host; a store folder of the test's stays as it is.
class TestApplication {
public:
    TestApplication(runtime::Stage& stage, bool start, std::shared_ptr<FakeHostBridge> host = {},
                    const QString& storeFolder = {})
        : m_stage(stage), m_host(host ? std::move(host) : std::make_shared<FakeHostBridge>())
    {
        EXPECT_TRUE(!storeFolder.isEmpty() || m_ownStore.isValid());
        vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(storeFolder.isEmpty() ? m_ownStore.path()
                                                                                       : storeFolder);
        flumora::Application::resetForTests();
        flumora::Application::setBridgeFactory(FakeHostBridge::factoryFor(m_host));
        m_app = std::make_shared<flumora::Application>();
        if (start) {
            stage.addChildAt(m_app, 0);
            m_app->setVisible(false);
        }
    }
    ~TestApplication()
    {
        if (m_app->parent() == &m_stage)
            m_stage.removeChild(m_app.get());
        m_app.reset();
        vozevozeruvu::SoundManager::getInstance().stopMusic();
        vozevozeruvu::SoundManager::getInstance().stopAllSounds();
        flumora::Application::resetForTests();
        flumora::Application::setBridgeFactory(nullptr);
        vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory({});
    }
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    flumora::Application& app() const { return *m_app; }
    const std::shared_ptr<flumora::Application>& appPtr() const { return m_app; }
    FakeHostBridge& host() const { return *m_host; }

private:
    runtime::Stage& m_stage;
    QTemporaryDir m_ownStore;
    std::shared_ptr<FakeHostBridge> m_host;
    std::shared_ptr<flumora::Application> m_app;
};

} // namespace testsupport
