// One QApplication for every test program: fonts, images and text layout need it.
#include "TestEnvironment.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    // CTest sets the hermetic environment; a test program started by hand sets the same itself,
    // so a run from the shell measures text in the same fonts and writes into the same folders.
    for (const char* entry : kTestEnvironment) {
        const std::string e(entry);
        const auto eq = e.find('=');
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
