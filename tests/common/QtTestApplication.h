#pragma once
// One Qt application object for a whole test program, made before the first
// test and gone after the last: widgets, fonts and images need it. The
// platform plugin is always the offscreen one, so no test needs a display.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <memory>
#include <string>

namespace vorn {

template <class Application>
class QtTestApplication : public ::testing::Environment {
public:
    QtTestApplication(const char* programName, bool quitOnLastWindowClosed)
        : name_(programName), quitOnLastWindowClosed_(quitOnLastWindowClosed) {}

    void SetUp() override {
        if (Application::instance()) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = name_.data();
        app_ = std::make_unique<Application>(argc_, argv_);
        Application::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    bool quitOnLastWindowClosed_;
    int argc_ = 1;  // the application keeps a reference to it
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<Application> app_;
};

// Registers the application object of the test program; call it once, from
// a namespace-scope initialiser.
template <class Application>
const ::testing::Environment* addQtTestApplication(const char* programName, bool quitOnLastWindowClosed = true) {
    return ::testing::AddGlobalTestEnvironment(new QtTestApplication<Application>(programName, quitOnLastWindowClosed));
}

}  // namespace vorn
