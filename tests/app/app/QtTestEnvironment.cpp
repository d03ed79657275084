// One application object for every test of this program; windows need it.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

// Creates the one QApplication before the first test and destroys it after the last. The platform
// variable is set first because Qt reads it during construction, and argc and argv are static
// because QApplication keeps referring to them.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
