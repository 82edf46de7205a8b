#include "generic/files/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vhcore {
namespace {

std::string str(const STRING& s) { return std::string(s.view()); }
SYMBOL type(const char* text) { return SYMBOL::intern(text); }

TEST(PathTextTest, NormalisesSeparatorsFormsAndParentSteps) {
    struct Case {
        const char* path;
        int32_t form;
        const char* expected;
    };
    const Case cases[] = {
        {"C:/a/./b/../c", PATH_FORM_AUTOMATIC, "C:\\a\\c\\"},  // no dot at the end: a folder
        {"C:/a/./b/../c", PATH_FORM_FILE, "C:\\a\\c"},
        {"C:\\a.b\\c", PATH_FORM_AUTOMATIC, "C:\\a.b\\c\\"},
        {"C:\\a\\c.txt", PATH_FORM_AUTOMATIC, "C:\\a\\c.txt"},
        {".profile", PATH_FORM_AUTOMATIC, ".profile\\"},
        {"\\home\\u\\.profile", PATH_FORM_AUTOMATIC, "\\home\\u\\.profile"},
        {"C:\\..\\x\\", PATH_FORM_AUTOMATIC, "C:\\..\\x\\"},  // never above a drive
        {"a\\b\\..\\..\\c\\", PATH_FORM_AUTOMATIC, "c\\"},
        {"..\\a\\", PATH_FORM_AUTOMATIC, "..\\a\\"},
        {"\\..\\a\\b\\..\\c\\", PATH_FORM_AUTOMATIC, "\\..\\a\\b\\..\\c\\"},
        {"a\\.\\.\\b\\", PATH_FORM_FOLDER, "a\\.\\b\\"},
        {"\\tmp\\x\\", PATH_FORM_FILE, "\\tmp\\x"},
        {"", PATH_FORM_FOLDER, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(make_normalised_path(STRING(c.path), c.form)), c.expected) << c.path << " form " << c.form;
    }
}

TEST(PathTextTest, CombinesJoinsAndSplitsPaths) {
    EXPECT_EQ(str(combine_paths(STRING(), STRING("C:\\x"))), "");
    EXPECT_EQ(str(combine_paths(STRING("C:\\a\\"), STRING())), "");
    EXPECT_EQ(str(combine_paths(STRING("C:\\a\\b\\"), STRING("..\\..\\c.txt"))), "C:\\c.txt");
    EXPECT_EQ(str(combine_paths(STRING("C:\\a\\"), STRING(".\\b\\"))), "C:\\a\\b\\");
    EXPECT_EQ(str(combine_paths(STRING("C:\\a\\"), STRING("\\b\\"))), "\\b\\");

    EXPECT_EQ(str(get_parent_path(STRING("C:\\"))), "\\");
    EXPECT_EQ(str(get_parent_path(STRING("\\"))), "\\");
    EXPECT_EQ(str(get_parent_path(STRING("x.txt"))), ".\\");
    EXPECT_EQ(str(get_parent_path(STRING("C:\\a\\b\\"))), "C:\\a\\");
    EXPECT_EQ(str(get_parent_path(STRING("\\tmp\\a.txt"))), "\\tmp\\");

    const STRING folder("C:\\a\\");
    EXPECT_EQ(str(join_path(folder, STRING("rules"), type(".xml"))), "C:\\a\\rules.xml");
    EXPECT_EQ(str(join_path(folder, STRING("rules"), type("container"))), "C:\\a\\rules\\");
    EXPECT_EQ(str(join_path(folder, STRING("rules"), type("*"))), "C:\\a\\rules.*");
    EXPECT_EQ(str(join_path(folder, STRING("rules"), type("."))), "C:\\a\\rules");
    EXPECT_EQ(str(join_path(STRING(), STRING("rules"), type(".xml"))), "");
}

TEST(PathTextTest, StemAndTypeJoinBackIntoTheName) {
    struct Case {
        const char* path;
        const char* stem;
        const char* type;
    };
    const Case cases[] = {
        {"a\\b.c.txt", "b.c", ".txt"},
        {"a\\.hidden", ".hidden", "."},  // a leading dot starts the name
        {"a\\name.", "name.", "."},
        {"a\\b.c\\", "b.c", "container"},
        {"C:\\a\\b", "b", "."},
        {"C:\\a.b\\c", "c", "."},
        {"x\\NOTES.XML", "NOTES", ".XML"},  // no case folding
    };
    for (const Case& c : cases) {
        const STRING path(c.path);
        EXPECT_EQ(str(get_file_stem(path)), c.stem) << c.path;
        EXPECT_EQ(str(get_path_extension_symbol(path).get_name()), c.type) << c.path;
        if (path.view().back() != '\\') {
            EXPECT_EQ(str(join_path(get_parent_path(path), get_file_stem(path), get_path_extension_symbol(path))),
                      str(make_normalised_path(path, PATH_FORM_FILE)))
                << c.path;
        }
    }
    EXPECT_NE(get_path_extension_symbol(STRING("x.XML")), get_path_extension_symbol(STRING("x.xml")));
}

TEST(PathTextTest, RulesTheRestOfTheSystemReliesOn) {
    struct Case {
        const char* operation;
        std::string answer;
        const char* expected;
    };
    const Case cases[] = {
        {"normalise", str(make_normalised_path(STRING("C:/a/./b/../c"), PATH_FORM_AUTOMATIC)), "C:\\a\\c\\"},
        {"combine", str(combine_paths(STRING("C:\\a\\b\\"), STRING("..\\..\\c.txt"))), "C:\\c.txt"},
        {"parent", str(get_parent_path(STRING("C:\\"))), "\\"},
        {"extension", str(set_path_extension(STRING("C:\\gfx\\kits\\"), type(".cvf"))), "C:\\gfx\\kits.cvf"},
        {"extension", str(set_path_extension(STRING("C:\\gfx\\k.png"), type(".cvf"))), "C:\\gfx\\k.cvf"},
        {"extension", str(set_path_extension(STRING("C:\\k.png"), type("container"))), "C:\\k\\"},
        {"extension", str(set_path_extension(STRING("C:\\k.png"), type("."))), "C:\\k"},
        {"extension", str(set_path_extension(STRING("C:\\k.png"), type("unchanged"))), "C:\\k.png"},
        {"extension", str(set_path_extension(STRING("C:\\k.png"), type("file"))), "C:\\k.png"},
        {"extension", str(set_path_extension(STRING("\\"), type(".cvf"))), "\\.cvf"},
        {"extension", str(set_path_extension(STRING("x\\.profile"), type(".cvf"))), "x\\.profile.cvf"},
        {"file name", str(get_file_name(STRING("C:\\"))), "C:"},
        {"file name", str(get_file_name(STRING("\\"))), ""},
        {"valid name", str(make_valid_file_name(STRING("a:b/c\\d\"e*f?g>h<i|j[k]"))), "a_b_c_d_e_f_g_h_i_j_k_"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.operation;

    for (const char* name : {"", "nul", "Com1", "a:b", " ", "\xE2\x80\x8B", "?", ".", "..", "clock$", "LPT0"}) {
        EXPECT_FALSE(is_valid_file_name(STRING(name))) << name;
    }
    for (const char* name : {"CON.txt", "inner space", "aux1", "x", "COM10"}) {
        EXPECT_TRUE(is_valid_file_name(STRING(name))) << name;
    }
}

TEST(PathTextTest, StringsEqualIgnoringCase) {
    EXPECT_TRUE(STRING::equals(STRING("C:\\Data\\Ä.txt"), STRING("c:\\data\\ä.TXT")));
    EXPECT_TRUE(STRING::differs(STRING("a"), STRING("b")));
    const STRING same("x");
    EXPECT_FALSE(STRING::differs(same, same));
}

}  // namespace
}  // namespace vhcore
