// Static initialisers inside the module's own object files run even when the
// program refers to nothing in those files: symbol_constants.cpp takes the
// null symbol from the global table while static objects are made, so the
// table exists before main. Nothing here names that file or its variable.
//
// This file provides main so that the check happens before any test code has
// touched the table. Test files of this module should keep symbols out of
// their own static initialisers, or this check proves nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "generic/object/symbol_manager.h"

namespace {
bool g_table_made_before_main = false;
}

TEST(StaticRegistration, LibraryInitialisersRunBeforeMain) { EXPECT_TRUE(g_table_made_before_main); }

int main(int argc, char** argv) {
    g_table_made_before_main = vhcore::SYMBOL_MANAGER::exists();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
