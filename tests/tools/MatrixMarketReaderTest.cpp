// The entries the Matrix Market reader gives for each field and symmetry: mirrored triangles,
// negated skew entries, the place order of symmetric arrays, integers as doubles.
#include "MatrixMarket.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::uint32_t row;
    std::uint32_t column;
    double value;
};

// The reader takes a path, so the text goes through a temporary file; the case name keeps the
// files apart.
std::vector<Entry> ReadAll(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + "quenmar_mm_" + name + ".mtx";
    {
        // Binary mode keeps \n from turning into \r\n on Windows. The block closes the stream, so
        // the text is written out before the reader opens the file.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::vector<Entry> entries;
    {
        // The block also ends the reader before std::remove, since Windows normally refuses to
        // delete a file that is still open.
        MatrixMarketReader reader(path);
        MatrixEntry entry{};
        while (reader.Next(entry)) {
            entries.push_back(Entry{entry.row, entry.column, entry.value});
        }
    }
    std::remove(path.c_str());
    return entries;
}

struct Case {
    const char* name;
    std::string text;
    std::vector<Entry> entries;
};

// Rows and columns count from 1. An off-diagonal entry of a symmetric matrix is followed at once
// by its mirror image, so "3 1 -1.5" gives (3,1) and then (1,3); a diagonal entry comes once. Skew
// symmetry negates the mirror: -2 at (3,2) gives 2 at (2,3). General arrays run down the columns,
// so the second value belongs to (2,1). A 1 by 1 skew array has no entries.
TEST(MatrixMarketReader, GivesEntriesOfEverySymmetry) {
    const std::string header = "%%MatrixMarket matrix ";
    const Case cases[] = {
        {"coordinate-general",
         header + "coordinate real general\n2 2 2\n2 1 3\n1 2 -4\n",
         {{2, 1, 3.0}, {1, 2, -4.0}}},
        {"coordinate-symmetric",
         header + "coordinate real symmetric\n3 3 3\n1 1 4\n3 1 -1.5\n2 2 5\n",
         {{1, 1, 4.0}, {3, 1, -1.5}, {1, 3, -1.5}, {2, 2, 5.0}}},
        {"coordinate-skew",
         header + "coordinate real skew-symmetric\n3 3 3\n2 1 1.5\n3 3 0\n"
                  "3 2 -2\n",
         {{2, 1, 1.5}, {1, 2, -1.5}, {3, 3, 0.0}, {3, 2, -2.0}, {2, 3, 2.0}}},
        {"coordinate-integer",
         header + "coordinate integer general\n1 2 2\n1 1 -3\n1 2 +7\n",
         {{1, 1, -3.0}, {1, 2, 7.0}}},
        {"array-general",
         header + "array real general\n2 2\n1\n2\n3\n4\n",
         {{1, 1, 1.0}, {2, 1, 2.0}, {1, 2, 3.0}, {2, 2, 4.0}}},
        // A symmetric array lists the lower triangle column by column.
        {"array-symmetric",
         header + "array real symmetric\n3 3\n1\n2\n3\n4\n5\n6\n",
         {{1, 1, 1.0},
          {2, 1, 2.0},
          {1, 2, 2.0},
          {3, 1, 3.0},
          {1, 3, 3.0},
          {2, 2, 4.0},
          {3, 2, 5.0},
          {2, 3, 5.0},
          {3, 3, 6.0}}},
        // A skew-symmetric array leaves out the diagonal.
        {"array-skew",
         header + "array integer skew-symmetric\n3 3\n1\n2\n3\n",
         {{2, 1, 1.0}, {1, 2, -1.0}, {3, 1, 2.0}, {1, 3, -2.0}, {3, 2, 3.0}, {2, 3, -3.0}}},
        {"array-skew-one", header + "array real skew-symmetric\n1 1\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Entry> entries = ReadAll(c.name, c.text);
        // Must stop the test on a mismatch, as the loop indexes both lists by the same k.
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(entries[k].row, c.entries[k].row);
            EXPECT_EQ(entries[k].column, c.entries[k].column);
            // Exact comparison is fine: the values are whole numbers or halves, which a double
            // holds exactly.
            EXPECT_EQ(entries[k].value, c.entries[k].value);
        }
    }
}

} // namespace
