#include "generic/object/symbol_manager.h"

namespace vhcore {
namespace {

// Like the program's other symbol constants, the null symbol is taken from the
// global table during static initialisation, so the table exists before the
// entry point runs and before any thread of the program starts.
const SYMBOL g_table_null_symbol = get_symbol_manager().null_symbol();

}  // namespace
}  // namespace vhcore
