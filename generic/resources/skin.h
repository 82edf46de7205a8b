#pragma once
// Skins as the resource manager sees them: a skin is a folder under the
// "skins" folder of each resource root. Its roots are searched before the
// ordinary roots, and a skin's own roots before those of the skins it
// inherits from.
#include "generic/core/string.h"
#include "generic/object/property_record.h"

namespace vhapplication {

class RESOURCE_MANAGER;

// The description in the list (as collect_skin_descriptions fills it) whose
// "skin_name" is `skin_name`; null when there is none.
const vhcore::RECORD* find_skin_description(const vhcore::TYPED_LIST& descriptions, const vhcore::STRING& skin_name);

// Adds the skin roots of the chosen skin and of the skins it inherits from:
// the skin, then its "parent" skins. One parent is followed depth first;
// with several, all parents come first in list order, then the ancestors of
// each parent from the last parent to the first. Each skin's description
// gets, as its "skin_file_exclusions", the "file_name" values of the chosen
// skin's exclusion records that name it. A skin already added (a parent
// cycle) is not added again; a parent without a description is passed over.
// False when the chosen skin has no description.
bool add_skin_chain_roots(RESOURCE_MANAGER& manager, const vhcore::TYPED_LIST& descriptions,
                          const vhcore::STRING& skin_name);

}  // namespace vhapplication
