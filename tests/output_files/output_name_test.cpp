// The output naming rule, the same on every platform, and the folder beside the picture.
#include <gtest/gtest.h>

#include "output_files/output_name.h"

TEST(OutputName, cuts_three_characters_and_appends_the_extension) {
    EXPECT_EQ(FormOutputName("logo.bmp", "bmc"), "logo.bmc");
    EXPECT_EQ(FormOutputName("pic.bmp", "h"), "pic.h");
    EXPECT_EQ(FormOutputName("LOGO.BMP", "bmc"), "LOGO.bmc");
    EXPECT_EQ(FormOutputName("image.jpeg", "bmc"), "image.jbmc");
    EXPECT_EQ(FormOutputName("abc", "bmc"), "bmc");
    EXPECT_EQ(FormOutputName("abc", "h"), "h");
    // Shorter names lose all they have, as a three-character one does.
    EXPECT_EQ(FormOutputName("ab", "bmc"), "bmc");
    EXPECT_EQ(FormOutputName("", "h"), "h");
}

TEST(OutputName, long_paths_are_not_cut) {
    const std::string folder(300, 'f');
    const std::string name(120, 'n');
    EXPECT_EQ(FormOutputName("/" + folder + "/" + name + ".bmp", "h"), name + ".h");
}

// The backslash, the colon and the slash end the folder on every platform, for names alike everywhere.
TEST(OutputName, backslash_colon_and_slash_end_the_folder_everywhere) {
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\pics\\logo.bmp", "logo.bmc"},
        {"C:\\pics\\LOGO.BMP", "LOGO.bmc"},
        {"C:\\pics\\image.jpeg", "image.jbmc"},
        {"D:photo.bmp", "photo.bmc"},
        {"pics\\logo.bmp", "logo.bmc"},
        {"C:/pics/abc", "bmc"},
        {"/home/me/pics/logo.bmp", "logo.bmc"},
        {"/tmp/C:\\pics\\logo.bmp", "logo.bmc"},
        {"/tmp/a:b.bmp", "b.bmc"},
        {"pics\\", "bmc"},
    };
    for (const auto& [path, name] : rows) EXPECT_EQ(FormOutputName(path, "bmc"), name) << path;
}

// The folder an output beside its picture goes to is the one the file system sees.
TEST(OutputName, the_picture_folder_is_the_file_systems) {
#ifdef _WIN32
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\pics\\logo.bmp", "C:\\pics\\"}, {"D:photo.bmp", "D:"}, {"pics/logo.bmp", "pics/"}, {"logo.bmp", ""}};
#else
    const std::pair<const char*, const char*> rows[] = {
        {"/home/me/pics\\logo.bmp", "/home/me/"}, {"D:photo.bmp", ""}, {"pics/logo.bmp", "pics/"}, {"logo.bmp", ""}};
#endif
    for (const auto& [path, folder] : rows) EXPECT_EQ(PictureFolder(path), folder) << path;
}
