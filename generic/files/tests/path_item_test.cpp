#include "generic/files/path_item.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <string>
#include <vector>

#include "generic/files/path_text.h"
#include "generic/files/tests/temp_tree.h"

namespace vhcore {
namespace {

using testing::ScopedEnvironment;
using testing::TEMP_TREE;

std::string str(const STRING& s) { return std::string(s.view()); }
SYMBOL type(const char* text) { return SYMBOL::intern(text); }
const FILE_ITEM_CONSTANTS& k() { return file_item_constants(); }

std::string read_all(INPUT_STREAM& stream) {
    std::string out;
    char buffer[256];
    for (;;) {
        const int64_t n = stream.read(buffer, sizeof(buffer));
        out.append(buffer, static_cast<size_t>(n));
        if (n < static_cast<int64_t>(sizeof(buffer))) return out;
    }
}

bool save(FILE_ITEM& item, const std::string& content, int32_t mode = OPEN_MODE_REPLACE) {
    OUTPUT_STREAM_REFERENCE out = item.open_output_stream(mode);
    if (!out) return false;
    out->write(content.data(), static_cast<int64_t>(content.size()));
    return out->flush() == 0 && out->status == 0;
}

class PathItemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree.ok()); }

    // Paths of a listing relative to the tree, sorted.
    std::vector<std::string> names(const std::vector<FILE_ITEM_REFERENCE>& items) const {
        std::vector<std::string> out;
        const size_t prefix = tree.path().length();
        for (const FILE_ITEM_REFERENCE& item : items) out.push_back(str(item->get_path()).substr(prefix));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> list(SYMBOL filter, uint32_t flags, int32_t* status = nullptr) const {
        FOLDER_LISTING_REFERENCE listing;
        const int32_t s = tree.item()->list_children(k().wildcard_name, filter, listing, flags);
        if (status) *status = s;
        return names(listing->items());
    }

    TEMP_TREE tree;
};

using Names = std::vector<std::string>;

TEST_F(PathItemTest, ListingFiltersByTypeAndHidesDotNames) {
    tree.write("a.xml", "a");
    tree.write("notes.xmlx", "n");
    tree.write(".hidden.xml", "h");
    tree.write("README", "r");
    tree.make_folder("sub");
    tree.write("sub/b.xml", "b");
    tree.make_folder(".cache");
    tree.write(".cache/c.xml", "c");

    int32_t status = -1;
    EXPECT_EQ(list(k().any_type, 0, &status), (Names{"README", "a.xml", "notes.xmlx", "sub\\"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list(k().any_type, LIST_HIDDEN),
              (Names{".cache\\", ".hidden.xml", "README", "a.xml", "notes.xmlx", "sub\\"}));
    EXPECT_EQ(list(type(".xml"), 0), (Names{"a.xml"}));  // not notes.xmlx
    EXPECT_EQ(list(type(".XML"), LIST_HIDDEN), (Names{".hidden.xml", "a.xml"}));
    EXPECT_EQ(list(k().folder_type, 0), (Names{"sub\\"}));
    EXPECT_EQ(list(k().no_extension_type, 0), (Names{"README"}));
    EXPECT_EQ(list(k().all_files_type, 0), (Names{"README", "a.xml", "notes.xmlx"}));
    EXPECT_EQ(list(type(".xml"), LIST_RECURSIVE), (Names{"a.xml", "sub\\b.xml"}));
    // Hidden files are listed at every level, hidden folders are not entered.
    EXPECT_EQ(list(type(".xml"), LIST_RECURSIVE | LIST_HIDDEN), (Names{".hidden.xml", "a.xml", "sub\\b.xml"}));

    FOLDER_LISTING_REFERENCE listing;
    ASSERT_EQ(tree.item()->list_children(STRING("?.XML"), k().any_type, listing, 0), 0);
    EXPECT_EQ(names(listing->items()), (Names{"a.xml"}));  // the pattern ignores case
    listing.reset();
    tree.item()->list_children(k().wildcard_name, k().any_type, listing, 0);
    EXPECT_EQ(names(listing->folders()), (Names{"sub\\"}));
    EXPECT_EQ(names(listing->files()), (Names{"README", "a.xml", "notes.xmlx"}));
    EXPECT_TRUE(listing->folders()[0]->is_folder());

    listing.reset();
    EXPECT_NE(tree.item("missing/")->list_children(k().wildcard_name, k().any_type, listing, 0), 0);
    EXPECT_EQ(listing->get_count(), 0u);
}

TEST_F(PathItemTest, ParentsRootAndRelativeLookUps) {
    tree.make_folder("sub");
    tree.write("sub/b.xml", "b");
    FILE_ITEM_REFERENCE file = tree.item("sub/b.xml");
    EXPECT_EQ(str(file->get_name()), "b");
    EXPECT_EQ(file->get_extension(), type(".xml"));
    EXPECT_EQ(file->get_parent()->get_path(), tree.path("sub/"));

    FILE_ITEM_REFERENCE root = make_path_item(k().root_path);
    EXPECT_TRUE(root->is_root());
    EXPECT_FALSE(root->get_parent());
    EXPECT_FALSE(root->get_name().is_empty());  // the host's name
    EXPECT_EQ(make_path_item(STRING("\\tmp\\"))->get_parent().get(), root.get());  // the shared root item
    FOLDER_LISTING_REFERENCE top;
    EXPECT_EQ(root->list_children(k().wildcard_name, k().folder_type, top, 0), 0);
    EXPECT_TRUE(std::any_of(top->items().begin(), top->items().end(),
                            [](const FILE_ITEM_REFERENCE& i) { return i->get_path() == "\\tmp\\"; }));

    FILE_ITEM_REFERENCE folder = tree.item();
    EXPECT_EQ(folder->get_item_at_path(STRING("sub\\b.xml"))->get_path(), tree.path("sub/b.xml"));
    EXPECT_EQ(folder->get_item_at_path(STRING("sub\\..\\"))->get_path(), tree.path());
    EXPECT_EQ(folder->get_item_at_path(STRING("sub\\.\\"))->get_path(), tree.path("sub/"));
    EXPECT_EQ(folder->get_item_at_path(STRING("..\\"))->get_path(), folder->get_parent()->get_path());
    EXPECT_FALSE(folder->get_item_at_path(STRING("sub\\none.xml")));
    EXPECT_EQ(folder->get_item_at_path(tree.path("sub/b.xml"))->get_path(), tree.path("sub/b.xml"));
}

TEST_F(PathItemTest, LookUpsThatMissFallBackToAnyLetterCase) {
    tree.make_folder("Data");
    tree.write("Data/Rules.XML", "rules");
    FILE_ITEM_REFERENCE item = tree.item("data/rules.xml");
    EXPECT_TRUE(file_path_exists(item->get_path()));
    EXPECT_EQ(item->get_size(), 5u);
    INPUT_STREAM_REFERENCE in = item->open_input_stream();
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "rules");
    EXPECT_TRUE(tree.item("DATA/")->get_child(STRING("RULES"), type(".xml")));
    // The folder as written, only the name in another case; and names
    // missing in every case, below a folder written either way.
    EXPECT_EQ(tree.item("Data/rules.xml")->get_size(), 5u);
    EXPECT_FALSE(file_path_exists(tree.item("Data/none.xml")->get_path()));
    EXPECT_FALSE(file_path_exists(tree.item("data/none.xml")->get_path()));
    EXPECT_FALSE(file_path_exists(tree.item("none/rules.xml")->get_path()));

    // Saving through another spelling replaces the file that is there.
    in.reset();
    ASSERT_TRUE(save(*item, "new"));
    EXPECT_EQ(tree.read("Data/Rules.XML"), "new");
    EXPECT_FALSE(tree.exists("Data/rules.xml"));
}

TEST_F(PathItemTest, StreamsWriteReadAppendAndReportShortReads) {
    FILE_ITEM_REFERENCE item = tree.item()->create_child(STRING("data"), type(".bin"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(save(*item, "abcd"));
    ASSERT_TRUE(save(*item, "ef", OPEN_MODE_KEEP));
    EXPECT_EQ(item->get_size(), 6u);

    INPUT_STREAM_REFERENCE in = item->open_input_stream();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->get_size(), 6);
    char buffer[16];
    EXPECT_EQ(in->read(buffer, 16), 6);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    EXPECT_EQ(in->status, STREAM_STATUS_SHORT_READ);  // 'sned'
    EXPECT_EQ(in->seek(2), 0);
    EXPECT_EQ(in->read(buffer, 2), 2);
    EXPECT_EQ(in->status, 0);
    EXPECT_EQ(std::string(buffer, 2), "cd");

    EXPECT_FALSE(tree.item("missing.bin")->open_input_stream());
    EXPECT_FALSE(tree.item()->open_input_stream());  // a folder has no content
    EXPECT_FALSE(tree.item()->open_output_stream(OPEN_MODE_REPLACE));
}

TEST_F(PathItemTest, ReadWriteStreamsShareOneFileAndPosition) {
    FILE_ITEM_REFERENCE item = tree.item("pair.bin");
    INPUT_STREAM_REFERENCE in;
    OUTPUT_STREAM_REFERENCE out;
    ASSERT_EQ(item->open_read_write_streams(in, out, OPEN_MODE_REPLACE), 0);
    EXPECT_EQ(out->write("hello", 5), 5);
    EXPECT_EQ(in->get_position(), 5);
    ASSERT_EQ(in->seek(1), 0);
    char buffer[8];
    EXPECT_EQ(in->read(buffer, 2), 2);  // a read after a write repositions first
    EXPECT_EQ(std::string(buffer, 2), "el");
    EXPECT_EQ(out->write("XY", 2), 2);  // and a write after a read
    EXPECT_EQ(out->get_size(), 5);
    ASSERT_EQ(in->seek(0), 0);
    EXPECT_EQ(in->read(buffer, 8), 5);
    EXPECT_EQ(in->status, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(std::string(buffer, 5), "helXY");
    EXPECT_EQ(in->seek(-1), 1);
    in.reset();
    out.reset();  // the last stream closes the file
    EXPECT_EQ(tree.read("pair.bin"), "helXY");

    ASSERT_EQ(item->open_read_write_streams(in, out, OPEN_MODE_KEEP), 0);
    EXPECT_EQ(in->get_position(), 5);  // a kept file is entered at its end
    ASSERT_EQ(in->seek(0), 0);
    EXPECT_EQ(in->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "hel");
}

TEST_F(PathItemTest, ASaveReplacesTheFileOnlyWhenItSucceeds) {
    tree.write("keep.txt", "old content");
    FILE_ITEM_REFERENCE item = tree.item("keep.txt");
    {
        OUTPUT_STREAM_REFERENCE out = item->open_output_stream(OPEN_MODE_REPLACE);
        ASSERT_TRUE(out);
        out->write("new", 3);
        out->flush();
        EXPECT_EQ(tree.read("keep.txt"), "old content");  // nothing replaced while saving
    }
    EXPECT_EQ(tree.read("keep.txt"), "new");

    // A save that fails half-way (the file-size limit stands in for a full
    // disk) leaves the old file whole and no temporary file behind.
    const std::string big(256 * 1024, 'x');
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 64 * 1024;
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        OUTPUT_STREAM_REFERENCE out = item->open_output_stream(OPEN_MODE_REPLACE);
        ASSERT_TRUE(out);
        out->write(big.data(), static_cast<int64_t>(big.size()));
        out->flush();
        EXPECT_NE(out->status, 0);
    }
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(tree.read("keep.txt"), "new");
    FOLDER_LISTING_REFERENCE listing;
    tree.item()->list_children(k().wildcard_name, k().any_type, listing, LIST_HIDDEN);
    EXPECT_EQ(names(listing->items()), (Names{"keep.txt"}));

    // A read-only file is not saved over.
    ASSERT_EQ(item->set_attributes(FILE_ATTRIBUTE_READ_ONLY), 0);
    EXPECT_FALSE(item->open_output_stream(OPEN_MODE_REPLACE));
    EXPECT_EQ(tree.read("keep.txt"), "new");
}

TEST_F(PathItemTest, DeletesAndRemoveFlagsReallyAct) {
    FILE_ITEM_REFERENCE folder = tree.item();
    EXPECT_EQ(tree.item("gone.txt")->remove(REMOVE_ITEM), 0);  // missing: nothing to do
    EXPECT_EQ(static_cast<PATH_ITEM_LIBC*>(folder.get())->delete_file(tree.path("gone.txt"), false), 0);

    tree.write("a.txt", "a");
    EXPECT_EQ(tree.item("a.txt")->remove(REMOVE_ITEM), 0);
    EXPECT_FALSE(tree.exists("a.txt"));

    tree.make_folder("full");
    tree.make_folder("full/inner");
    tree.write("full/inner/x.txt", "x");
    tree.write("full/.dot", "d");
    EXPECT_EQ(tree.item("full/")->remove(REMOVE_CONTENTS | REMOVE_KEEP_ITEM), 0);
    EXPECT_TRUE(tree.exists("full"));
    EXPECT_FALSE(tree.exists("full/inner"));
    EXPECT_FALSE(tree.exists("full/.dot"));
    tree.write("full/y.txt", "y");
    EXPECT_NE(tree.item("full/")->remove(0), 0);  // not empty, contents not asked for
    EXPECT_EQ(tree.item("full/")->remove(REMOVE_ITEM), 0);
    EXPECT_FALSE(tree.exists("full"));

    tree.write("ro.txt", "r");
    FILE_ITEM_REFERENCE read_only = tree.item("ro.txt");
    ASSERT_EQ(read_only->set_attributes(FILE_ATTRIBUTE_READ_ONLY), 0);
    EXPECT_EQ(read_only->remove(REMOVE_ITEM), EACCES);
    EXPECT_TRUE(tree.exists("ro.txt"));
    EXPECT_EQ(read_only->remove(REMOVE_ITEM | REMOVE_READ_ONLY), 0);
    EXPECT_FALSE(tree.exists("ro.txt"));
}

TEST_F(PathItemTest, AttributesAndTimes) {
    tree.write("t.txt", "t");
    FILE_ITEM_REFERENCE item = tree.item("t.txt");
    uint32_t attributes = 0x80;
    ASSERT_EQ(item->get_attributes(attributes), 0);
    EXPECT_EQ(attributes, 0x80u);
    ASSERT_EQ(item->set_attributes(FILE_ATTRIBUTE_READ_ONLY), 0);
    ASSERT_EQ(item->get_attributes(attributes), 0);
    EXPECT_EQ(attributes, 0x81u);
    struct stat info {};
    stat(tree.posix("t.txt").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0222, 0u);
    ASSERT_EQ(item->set_attributes(0), 0);
    ASSERT_EQ(item->get_attributes(attributes), 0);
    EXPECT_EQ(attributes, 0x80u);
    EXPECT_NE(tree.item("none.txt")->get_attributes(attributes), 0);
    EXPECT_FALSE(item->is_hidden());
    EXPECT_TRUE(tree.item(".t")->is_hidden());

    // 2 March 2021, 13:14:15.250 local time.
    const DATE_TIME when = day_number_from_civil(2021, 3, 2) * MILLISECONDS_PER_DAY + 13 * 3'600'000 +
                           14 * 60'000 + 15'250;
    ASSERT_EQ(item->set_modification_time(FILE_TIME_MODIFICATION, when), 0);
    EXPECT_EQ(item->get_modification_time(FILE_TIME_MODIFICATION), when);
    EXPECT_EQ(item->set_modification_time(FILE_TIME_CREATION, when), 1);  // not settable here
    EXPECT_NE(tree.item("none.txt")->set_modification_time(FILE_TIME_MODIFICATION, when), 0);
    EXPECT_EQ(tree.item("none.txt")->get_modification_time(FILE_TIME_MODIFICATION), 0);

    // touch takes the local time, whatever the zone.
    const char* old_zone = std::getenv("TZ");
    const std::string saved_zone = old_zone ? old_zone : "";
    setenv("TZ", "XYZ-5:30", 1);
    tzset();
    const DATE_TIME local_now = (static_cast<int64_t>(time(nullptr)) + 5 * 3600 + 1800) * 1000 + UNIX_ORIGIN_DATE_TIME;
    ASSERT_EQ(item->touch(), 0);
    const DATE_TIME touched = item->get_modification_time(FILE_TIME_MODIFICATION);
    if (old_zone) {
        setenv("TZ", saved_zone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_LT(std::llabs(touched - local_now), 5'000);
}

TEST_F(PathItemTest, RenameCreateAndCopyModes) {
    tree.write("doc.txt", "doc");
    FILE_ITEM_REFERENCE doc = tree.item("doc.txt");
    EXPECT_EQ(doc->rename(k().empty_name, NULL_SYMBOL), 0);  // keeps name and type
    EXPECT_EQ(doc->rename(STRING("Doc"), k().unchanged_type), 0);  // only the case changes
    EXPECT_EQ(doc->get_path(), tree.path("Doc.txt"));
    EXPECT_EQ(tree.read("Doc.txt"), "doc");
    tree.write("other.txt", "other");
    EXPECT_EQ(doc->rename(STRING("other"), NULL_SYMBOL), EEXIST);  // never replaces
    EXPECT_EQ(tree.read("other.txt"), "other");
    EXPECT_EQ(doc->rename(STRING("renamed"), type(".md")), 0);
    EXPECT_EQ(tree.read("renamed.md"), "doc");

    FILE_ITEM_REFERENCE folder = tree.item();
    FILE_ITEM_REFERENCE sub = folder->create_child(STRING("sub"), k().folder_type);
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->is_folder());
    EXPECT_TRUE(folder->create_child(STRING("sub"), k().folder_type));  // exists: still answered
    tree.write("plain", "p");
    EXPECT_FALSE(folder->create_child(STRING("plain"), k().folder_type));  // a file has that name
    EXPECT_TRUE(folder->create_child(STRING("other"), type(".txt")));
    EXPECT_EQ(tree.read("other.txt"), "other");  // not truncated
    EXPECT_TRUE(folder->child_exists(STRING("sub"), k().folder_type));
    EXPECT_FALSE(folder->get_child(k().empty_name, k().folder_type));

    // Copies keep the times; the modes decide about existing targets.
    FILE_ITEM_REFERENCE source = tree.item("other.txt");
    const DATE_TIME old_time = day_number_from_civil(2020, 1, 1) * MILLISECONDS_PER_DAY;
    const DATE_TIME new_time = old_time + MILLISECONDS_PER_DAY;
    source->set_modification_time(FILE_TIME_MODIFICATION, old_time);
    FILE_ITEM_REFERENCE copy = source->copy_to(k().empty_name, k().unchanged_type, sub.get(), COPY_MODE_OVERWRITE);
    ASSERT_TRUE(copy);
    EXPECT_EQ(tree.read("sub/other.txt"), "other");
    EXPECT_EQ(copy->get_modification_time(FILE_TIME_MODIFICATION), old_time);

    tree.write("sub/other.txt", "target");
    copy->set_modification_time(FILE_TIME_MODIFICATION, new_time);
    EXPECT_FALSE(source->copy_to(k().empty_name, k().unchanged_type, sub.get(), COPY_MODE_NEVER_OVERWRITE));
    EXPECT_FALSE(source->copy_to(k().empty_name, k().unchanged_type, sub.get(), COPY_MODE_IF_NEWER));
    EXPECT_EQ(tree.read("sub/other.txt"), "target");
    copy->set_modification_time(FILE_TIME_MODIFICATION, old_time - MILLISECONDS_PER_DAY);
    EXPECT_TRUE(source->copy_to(k().empty_name, k().unchanged_type, sub.get(), COPY_MODE_IF_NEWER));
    EXPECT_EQ(tree.read("sub/other.txt"), "other");

    tree.write("sub/other.txt", "locked");
    copy->set_attributes(FILE_ATTRIBUTE_READ_ONLY);
    EXPECT_FALSE(source->copy_to(k().empty_name, k().unchanged_type, sub.get(), COPY_MODE_OVERWRITE));
    EXPECT_EQ(tree.read("sub/other.txt"), "locked");
    EXPECT_TRUE(source->copy_to(STRING("other"), type(".txt"), sub.get(), COPY_MODE_OVERWRITE_READ_ONLY));
    EXPECT_EQ(tree.read("sub/other.txt"), "other");

    // A folder copy takes hidden entries along.
    tree.write("sub/.settings", "s");
    ASSERT_TRUE(sub->copy_to(STRING("copied"), k().unchanged_type, folder.get(), COPY_MODE_NEVER_OVERWRITE));
    EXPECT_EQ(tree.read("copied/.settings"), "s");
    EXPECT_EQ(tree.read("copied/other.txt"), "other");
}

TEST_F(PathItemTest, MovesWithinAndAcrossFileSystems) {
    tree.make_folder("to");
    tree.write("m.txt", "move me");
    FILE_ITEM_REFERENCE moved = tree.item("m.txt");
    ASSERT_EQ(moved->move_to(k().empty_name, k().unchanged_type, tree.item("to/").get()), 0);
    EXPECT_EQ(moved->get_path(), tree.path("to/m.txt"));
    EXPECT_EQ(tree.read("to/m.txt"), "move me");

    TEMP_TREE other("/dev/shm");
    if (!other.ok() || other.device() == tree.device()) GTEST_SKIP() << "no second file system";
    FILE_ITEM_REFERENCE target = other.item();

    ASSERT_EQ(moved->move_to(k().empty_name, k().unchanged_type, target.get()), 0);
    EXPECT_EQ(moved->get_path(), other.path("m.txt"));
    EXPECT_EQ(other.read("m.txt"), "move me");
    EXPECT_FALSE(tree.exists("to/m.txt"));

    tree.make_folder("dir");
    tree.write("dir/.hidden", "h");
    FILE_ITEM_REFERENCE dir = tree.item("dir/");
    ASSERT_EQ(dir->move_to(k().empty_name, k().unchanged_type, target.get()), 0);
    EXPECT_EQ(other.read("dir/.hidden"), "h");
    EXPECT_FALSE(tree.exists("dir"));

    // The source cannot be removed: the move fails and is undone.
    tree.write("stuck.txt", "stuck");
    FILE_ITEM_REFERENCE stuck = tree.item("stuck.txt");
    stuck->set_attributes(FILE_ATTRIBUTE_READ_ONLY);
    EXPECT_EQ(stuck->move_to(k().empty_name, k().unchanged_type, target.get()), EACCES);
    EXPECT_EQ(stuck->get_path(), tree.path("stuck.txt"));
    EXPECT_EQ(tree.read("stuck.txt"), "stuck");
    EXPECT_FALSE(other.exists("stuck.txt"));
}


TEST_F(PathItemTest, RecycledItemsGoToTheTrashOrStay) {
    tree.make_folder("xdg");
    ScopedEnvironment data_home("XDG_DATA_HOME", tree.posix("xdg"));
    tree.write("bin me.txt", "1");
    ASSERT_EQ(tree.item("bin me.txt")->remove(REMOVE_ITEM | REMOVE_TO_RECYCLE), 0);
    EXPECT_FALSE(tree.exists("bin me.txt"));
    EXPECT_EQ(tree.read("xdg/Trash/files/bin me.txt"), "1");
    const std::string info = tree.read("xdg/Trash/info/bin me.txt.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + tree.root() + "/bin%20me.txt\nDeletionDate=", 0), 0u) << info;

    tree.write("bin me.txt", "2");
    tree.make_folder("dir");
    tree.write("dir/x", "x");
    ASSERT_EQ(tree.item("bin me.txt")->remove(REMOVE_ITEM | REMOVE_TO_RECYCLE), 0);
    ASSERT_EQ(tree.item("dir/")->remove(REMOVE_ITEM | REMOVE_TO_RECYCLE), 0);
    EXPECT_EQ(tree.read("xdg/Trash/files/bin me.txt.2"), "2");
    EXPECT_EQ(tree.read("xdg/Trash/files/dir/x"), "x");

    // Without a trash the item stays where it is.
    tree.write("kept.txt", "k");
    PATH_ITEM_LIBC* portable = new PATH_ITEM_LIBC(tree.path("kept.txt"));
    FILE_ITEM_REFERENCE plain(portable);
    EXPECT_EQ(plain->remove(REMOVE_ITEM | REMOVE_TO_RECYCLE), 1);
    EXPECT_TRUE(tree.exists("kept.txt"));
    TEMP_TREE other("/dev/shm");
    if (other.ok() && other.device() != tree.device()) {
        ScopedEnvironment elsewhere("XDG_DATA_HOME", other.root());
        EXPECT_EQ(tree.item("kept.txt")->remove(REMOVE_ITEM | REMOVE_TO_RECYCLE), EXDEV);
        EXPECT_TRUE(tree.exists("kept.txt"));
    }
}

TEST(FileManagerItemsTest, SpecialItemsAndTheRootItem) {
    TEMP_TREE home;
    testing::TEMP_USER_FOLDERS folders(home);
    FILE_MANAGER::create_instance();
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    ASSERT_EQ(manager->initialise(false), 0);
    FILE_ITEM_REFERENCE root = manager->get_special_item(SYMBOL::intern("application_root"));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->is_folder());
    FILE_ITEM_REFERENCE executable = manager->get_special_item(SYMBOL::intern("application_executable"));
    ASSERT_TRUE(executable);
    EXPECT_TRUE(executable->is_file());
    EXPECT_EQ(executable->get_parent()->get_path(), root->get_path());
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
    EXPECT_EQ(str(manager->get_special_item(SYMBOL::intern("working_root"))->get_path()),
              str(system_path_from_posix(std::string(cwd) + "/")));
    EXPECT_FALSE(manager->get_special_item(SYMBOL::intern("no_such_location")));

    manager->set_special_item(SYMBOL::intern("user_folder"), make_path_item(STRING("\\tmp\\")));
    EXPECT_EQ(str(manager->get_special_path("user_folder")), "\\tmp\\");
    EXPECT_EQ(make_path_item(k().root_path).get(), make_path_item(STRING("\\")).get());
    FILE_MANAGER::shutdown_instance();
    EXPECT_FALSE(FILE_MANAGER::exists());
}

}  // namespace
}  // namespace vhcore
