#include "generic/resources/resource_services.h"

#include "generic/resources/json_resource.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/text_resource.h"
#include "generic/resources/xml_resource.h"

namespace vhapplication {

void install_resource_services() {
    APPLICATION_SERVICE_HOOKS hooks;
    hooks.start_resources = &start_resource_services;
    hooks.stop_resources = &stop_resource_services;
    install_application_service_hooks(hooks);
}

void start_resource_services(const APPLICATION_SETUP& setup) {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) manager = RESOURCE_MANAGER::create_instance();
    manager->initialise(setup.parser_factory);
    manager->setup_resource_roots();
    manager->install_templates();
}

void stop_resource_services() {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return;
    manager->clear_and_forget_types();
    RESOURCE_MANAGER::destroy_instance();
}

void register_frame_resource_types() {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return;
    manager->register_resource_type(&XML_RESOURCE_TYPE_IMP::get_instance());
    manager->register_resource_type(&TEXT_RESOURCE_TYPE_IMP::get_instance());
    manager->register_resource_type(&TEXT_STREAM_RESOURCE_TYPE::get_instance());
    manager->register_resource_type(&JSON_RESOURCE_TYPE::get_instance());
}

}  // namespace vhapplication
