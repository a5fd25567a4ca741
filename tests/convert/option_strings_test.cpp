// Option strings: keys are found at the start of an item only, values are
// trimmed and end at a comma, and setting or removing one item leaves the
// others whole.
#include "convert/option_strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using convert::GetOption;

struct GetCase {
    const char* options;
    const char* key;
    std::optional<std::string> value;  // nullopt: not found
};

TEST(OptionStrings, GetOptionFindsKeysAtTheStartOfAnItem) {
    const GetCase cases[] = {
        // A path holding the key's letters is passed over.
        {"FileName=/data/Dir/list.rep, Directory=/boards", "Dir", "/boards"},
        // Blanks around '=' and before the comma are dropped.
        {"FileName = /a/b.rep , Units=mm", "FileN", "/a/b.rep"},
        {"FileName=/a/b.rep", "FileName", "/a/b.rep"},
        // A short key finds its long form.
        {"MapUnrecognizedToCustoms=True", "Map", "True"},
        // "Units" is no item's start inside "GerberUnits".
        {"GerberUnits=Metric, DrillUnits=English", "Units", std::nullopt},
        {"GerberUnits=Metric, Units=mils", "Units", "mils"},
        {"AptFilesUseSameUnits=True", "Units", std::nullopt},
        // A value ends at a comma.
        {"Directory=/a,b/c", "Dir", "/a"},
        {"Units=", "Units", ""},
        {"", "Units", std::nullopt},
        {"Units", "Units", std::nullopt},
        // Keys are matched with regard to case.
        {"units=mm", "Units", std::nullopt},
        // A key in a value is not a key.
        {"FileType=Units=mm", "Units", std::nullopt},
    };
    for (const GetCase& c : cases) {
        std::string value = "untouched";
        const bool found = GetOption(c.options, c.key, value);
        EXPECT_EQ(found, c.value.has_value()) << c.options << " / " << c.key;
        EXPECT_EQ(value, c.value.value_or("untouched")) << c.options << " / " << c.key;
    }
}

TEST(OptionStrings, ExactKeysMatchOnlyTheWholeKey) {
    std::string value;
    EXPECT_FALSE(GetOption("/b/top.gbr2=GERBER", "/b/top.gbr", value, true));
    EXPECT_TRUE(GetOption("/b/top.gbr2=GERBER, /b/top.gbr = DRILL", "/b/top.gbr", value, true));
    EXPECT_EQ(value, "DRILL");
    std::string list = "/b/top.gbr2=GERBER, /b/top.gbr=DRILL";
    convert::SetOption(list, "/b/top.gbr", "HPGL", true);
    EXPECT_EQ(list, "/b/top.gbr2=GERBER, /b/top.gbr=HPGL");
}

struct EditCase {
    const char* before;
    const char* key;
    const char* value;  // null: remove
    const char* after;
};

TEST(OptionStrings, SetAndRemoveKeepTheOtherItems) {
    const EditCase cases[] = {
        {"", "Units", "mm", "Units=mm"},
        {"Units=mils, Map=True", "Units", "mm", "Map=True, Units=mm"},
        // Setting "Units" leaves the items whose keys end in Units.
        {"GerberUnits=Metric, DrillUnits=English, AptFilesUseSameUnits=True", "Units", "mm",
         "GerberUnits=Metric, DrillUnits=English, AptFilesUseSameUnits=True, Units=mm"},
        {"Units=mm", "Units", nullptr, ""},
        {"Units=mm, Map=True", "Units", nullptr, "Map=True"},
        {"Map=True, Units=mm", "Units", nullptr, "Map=True"},
        {"Map=True, Units=mm, Dir=/x", "Units", nullptr, "Map=True, Dir=/x"},
        // Every item of the key goes, and the short key removes the long form.
        {"FileName=a, Map=False, FileName=b", "FileN", nullptr, "Map=False"},
        {"Map=True", "Units", nullptr, "Map=True"},
    };
    for (const EditCase& c : cases) {
        std::string options = c.before;
        if (c.value != nullptr)
            convert::SetOption(options, c.key, c.value);
        else
            convert::RemoveOption(options, c.key);
        EXPECT_EQ(options, c.after) << c.before << " / " << c.key;
    }
}

TEST(OptionStrings, BooleansAndNumbers) {
    bool flag = true;
    EXPECT_TRUE(convert::GetOptionBool("AutoLoadGerberFiles=", "AutoLoad", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(convert::GetOptionBool("AutoLoadGerberFiles=t", "AutoLoad", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(convert::GetOptionBool("AutoLoad=False", "AutoLoad", flag));
    EXPECT_FALSE(flag);
    int intFlag = 7;
    EXPECT_FALSE(convert::GetOptionIntBool("Map=True", "AutoLoad", intFlag));
    EXPECT_EQ(intFlag, 7);
    EXPECT_TRUE(convert::GetOptionIntBool("Map=True", "Map", intFlag));
    EXPECT_EQ(intFlag, 1);

    double number = -1.0;
    EXPECT_TRUE(convert::GetOptionDouble("MinSizeX= 2.5in", "MinSizeX", number));
    EXPECT_EQ(number, 2.5);
    EXPECT_TRUE(convert::GetOptionDouble("MinSizeX=wide", "MinSizeX", number));
    EXPECT_EQ(number, 0.0);

    std::string options;
    convert::SetOptionBool(options, "Map", true);
    convert::SetOptionIntBool(options, "AllowDCodes4Thru9", 0);
    convert::SetOptionDouble(options, "MaxSizeX", 0.1 + 0.2);
    convert::SetOptionDouble(options, "MaxSizeY", 30);
    EXPECT_EQ(options, "Map=True, AllowDCodes4Thru9=False, MaxSizeX=0.3, MaxSizeY=30");
    EXPECT_EQ(convert::FormatIntString(-12), "-12");
    EXPECT_EQ(convert::FormatDoubleString(1e-7), "1e-07");
}

}  // namespace
