// The editor's entry point.
#include "editor/application/editor_application.h"

int main(int argc, char** argv) { return editor::run_editor(argc, argv); }
