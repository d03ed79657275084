// One application object for every test of this program; widgets need it.
#include <gtest/gtest.h>

#include "tests/common/QtTestApplication.h"

#include <QApplication>

namespace vorn {

namespace {

const auto* const environment = addQtTestApplication<QApplication>("test_charts_ui");

}  // namespace

}  // namespace vorn
