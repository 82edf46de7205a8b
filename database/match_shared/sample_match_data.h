#pragma once
// The match data of the fictional sample world, written by our own writers:
// three tactical styles with their tactics and strategy files, the hair
// catalogue and the hair colours. Below a data folder:
//   resources/tactics/styles.xml          the style records
//   resources/configs/hair_config.json    the hair catalogue
//   resources/configs/colours/hair.json   the named hair colours
//   match/tactics/<folder>/<name>.tac     each style's tactics
//   match/tactics/<folder>.stra           each style's strategy
// ("resources" is a resource root and "match" the match folder in the
// installation's "special folders.xml"). The same input always gives the
// same files.
#include "generic/files/file_item.h"

namespace vhmatchshared {

// The tactics and the style records; false at the first file that cannot
// be written.
bool write_sample_tactics(vhcore::FILE_ITEM* resources_root, vhcore::FILE_ITEM* match_folder);
bool write_sample_hair_configuration(vhcore::FILE_ITEM* resources_root);
// Both, into the folders of the layout above (made when missing).
bool write_sample_match_data(vhcore::FILE_ITEM* data_folder);

}  // namespace vhmatchshared
