#pragma once
// Golden files: what a test writes is compared byte for byte with a file kept in the test data
// folder. Run the tests with QV_UPDATE_GOLDEN=1 to write the golden files anew from what the code
// writes now (then look at the difference before committing it).

#include <filesystem>
#include <string>

namespace qv::testsupport {

/// True when QV_UPDATE_GOLDEN is set to a non-empty value other than "0".
bool UpdatingGoldenFiles();

/// Compares `actual` with the golden file `golden` (bytes). When updating, writes `actual` there
/// first. Returns an empty string when equal, else a description of the first difference.
std::string CompareWithGolden(const std::string& actual, const std::filesystem::path& golden);

} // namespace qv::testsupport

/// Expects `actual` (bytes) to equal the golden file `golden`.
#define QV_EXPECT_GOLDEN(actual, golden) EXPECT_EQ(::qv::testsupport::CompareWithGolden((actual), (golden)), "")
