#pragma once
// The table of the loaded language's texts, keyed by translation id and text
// variant: filled while a language loads (from a language text file or the
// language cache), then searched by TRANSLATION_MANAGER::get_translation.
// Texts of the cache are parsed when first needed and, with a maximum set,
// the least recently used are unloaded again. The loading operations are
// members of TRANSLATION_MANAGER, defined in translation_table.cpp.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/streams/stream.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/variant.h"

namespace vhtranslation {

// Reads the variants of one entry from a cache stream positioned at the
// entry's text, appending them to entry.variants; answers how many it read.
// Installed by the language-cache code.
using CACHE_VARIANT_READER = uint32_t (*)(vhcore::INPUT_STREAM& stream, TRANSLATION_ENTRY& entry);
void install_cache_variant_reader(CACHE_VARIANT_READER reader);

}  // namespace vhtranslation
