#pragma once
// The resource manager's place in the start-up and shutdown of the
// application services.
#include "generic/application/application_information.h"

namespace vhapplication {

// Hooks the two functions below into the application services; the
// program's entry calls it once before the application starts.
void install_resource_services();

// Creates the resource manager when missing, initialises it with the
// start-up's record parser factory (empty: the manager's own), sets up its
// roots and installs the templates.
void start_resource_services(const APPLICATION_SETUP& setup);
// Empties the manager, forgets its types and deletes it.
void stop_resource_services();

// Registers the frame's own resource types, in this order: "XML", "Text",
// "Text Stream", "json". Called before other subsystems register theirs.
void register_frame_resource_types();

}  // namespace vhapplication
