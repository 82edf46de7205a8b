#pragma once
// The editor's application object and the program's run: the layers'
// registrations, then the frame's entry with the editor as its application.
// The application object is still small: it names the program, fills its
// start-up description, brings up its resources and languages and otherwise
// runs the toolkit application without a window.
#include "generic/application/main_loop.h"
#include "generic/application/toolkit_application.h"

namespace editor {

extern const char* const application_name;

class APPLICATION : public vhtoolkit::APPLICATION {
public:
    void startup() override;
    void shutdown() override;
    // The editor's set-up on the application thread: the XML vocabulary of
    // rule and database-change files, once the persistent classes are
    // registered and before any such file is read or written; then the game
    // database (and its load job when the command line asks for it).
    void startup_application_thread() override;
    // Tears the game database down.
    void shutdown_application_thread() override;
};

// What main does. `factory` makes the application object (the editor's own
// when null). Answers the process exit code.
int run_editor(int argc, char** argv, vhguiapp::APPLICATION_FACTORY factory = nullptr);

}  // namespace editor
