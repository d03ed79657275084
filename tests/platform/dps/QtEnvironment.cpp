// One application object for the whole test program: fonts and images need
// it. The platform plugin is the offscreen one (QT_QPA_PLATFORM).

#include "tests/common/QtTestApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {

namespace {

const auto* const environment = addQtTestApplication<QGuiApplication>("test_dps");

} // namespace

}  // namespace vorn
