// The editor's entry point. The editor's application object is still small:
// it names the program, fills its start-up description and otherwise runs
// the toolkit application without a window.
#include "generic/application/entry.h"
#include "generic/application/main_loop.h"
#include "generic/application/toolkit_application.h"
#include "generic/application/version_number.h"
#include "generic/core/string.h"

namespace editor {

constexpr const char* application_name = "Corvane Editor";

class APPLICATION : public vhtoolkit::APPLICATION {
public:
    void startup() override {
        setup.name = vhcore::STRING(application_name);
        setup.short_name = vhcore::STRING(application_name);
        setup.version = vhapplication::VERSION_NUMBER(vhcore::STRING(CORVANE_VERSION));
        setup.version.stage = vhapplication::VERSION_NUMBER::STAGE_RELEASE;
        setup.version.kind = 0;
        setup.folder_flags = 37;
        setup.settings_version = 2;
        vhtoolkit::APPLICATION::startup();
    }
};

vhapplication::APPLICATION* create_application() { return new APPLICATION(); }

void set_application_name() { vhguiapp::APPLICATION_LOOP::set_application_name(vhcore::STRING(application_name)); }

}  // namespace editor

int main(int argc, char** argv) {
    vhguiapp::install_application_factory(&editor::create_application);
    vhguiapp::install_program_preparation(&editor::set_application_name);
    return vhguiapp::wWinMain(argc, argv);
}
