#pragma once
// Headless stand-ins for the database helper classes (family 'dbhl') that
// no layer has registered yet, so that set-up makes every helper in order.
// A class the editor or the engine registers first wins.
namespace db {

void register_database_helper_stand_ins();

}  // namespace db
