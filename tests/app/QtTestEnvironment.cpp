// One application object for every test of this program; windows need it.
#include <gtest/gtest.h>

#include "tests/common/QtTestApplication.h"

#include <QApplication>

#include <memory>

namespace vorn {

namespace {

const auto* const environment = addQtTestApplication<QApplication>("test_app", false);

}  // namespace

}  // namespace vorn
