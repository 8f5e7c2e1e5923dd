// The COLUMNS section read with worker threads must give the model, the
// messages and the failure of the read by one thread. Tiny chunks put chunk
// edges inside every kind of line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/mps/mps_reader.h"
#include "tests/files/mps_read_capture.h"
#include "tests/shared_data.h"

namespace velquora::cpp_impl {
namespace {

using namespace mps_test;

// Builds read settings from the given worker count and chunk size, with min_section_bytes zeroed.
// threads(0, 0) is the single-thread read that every other read here is compared with.
MpsReadThreads threads(unsigned workers, std::size_t chunk_size) {
  MpsReadThreads settings;
  settings.workers = workers;
  settings.chunk_size = chunk_size;
  settings.min_section_bytes = 0;
  return settings;
}

// Compares the bytes of two doubles, so 0 and -0 count as different and a NaN matches a NaN with
// the same bits. In the zeros case, a -0 read back as 0 would show up as a difference.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first difference between two records, or an empty text.
std::string difference(const record::Model& a, const record::Model& b) {
  // Two term lists match when name, constant and term counts agree and the linear terms agree pair
  // by pair in order; quadratic terms are compared by count.
  auto terms = [](const record::LinearTerms& x, const record::LinearTerms& y) {
    if (x.name_id != y.name_id || !same_bits(x.constant, y.constant) || x.linear.size() != y.linear.size() ||
        x.quadratic.size() != y.quadratic.size())
      return false;
    for (std::size_t i = 0; i < x.linear.size(); ++i)
      if (x.linear[i].index != y.linear[i].index || !same_bits(x.linear[i].coefficient, y.linear[i].coefficient))
        return false;
    return true;
  };
  // Checks run from sense through columns to rows and return on the first mismatch, named as for
  // example "column 12", so a failure points at one spot.
  if (a.sense != b.sense) return "sense";
  if (!terms(a.objective, b.objective)) return "objective";
  if (a.variables.size() != b.variables.size()) return "column count";
  for (std::size_t i = 0; i < a.variables.size(); ++i) {
    const record::Variable& x = a.variables[i];
    const record::Variable& y = b.variables[i];
    if (x.type != y.type || x.name_id != y.name_id || !same_bits(x.lower, y.lower) || !same_bits(x.upper, y.upper))
      return "column " + std::to_string(i);
  }
  if (a.constraints.size() != b.constraints.size()) return "row count";
  for (std::size_t i = 0; i < a.constraints.size(); ++i) {
    const record::Constraint& x = a.constraints[i];
    const record::Constraint& y = b.constraints[i];
    if (!terms(x.expression, y.expression) || !same_bits(x.lower, y.lower) || !same_bits(x.upper, y.upper) ||
        x.indicator_variable != y.indicator_variable)
      return "row " + std::to_string(i);
  }
  // Indicators and general constraints are compared by their counts.
  if (a.indicator_count != b.indicator_count || a.general_constraints.size() != b.general_constraints.size())
    return "indicators or general constraints";
  return "";
}

// Reads the file once with threads(0, 0) and once with the given settings. It then requires the
// same presence of a model, the same messages in type, text and order, and an identical model.
// SCOPED_TRACE tags each failure with the path, worker count and chunk size.
void expect_same_read(const std::string& path, const MpsReadThreads& settings) {
  SCOPED_TRACE(path + " with " + std::to_string(settings.workers) + " workers, chunks of " +
               std::to_string(settings.chunk_size));
  const MpsReadThreads single = threads(0, 0);
  const ReadResult alone = read_path(path, &single);
  const ReadResult helped = read_path(path, &settings);
  // ASSERT ends the check if only one read gave a model, so helped.model is dereferenced below
  // only when both reads are non-null.
  ASSERT_EQ(alone.model == nullptr, helped.model == nullptr);
  // Equal counts keep helped.messages[i] in range inside the loop.
  ASSERT_EQ(alone.messages.size(), helped.messages.size());
  for (std::size_t i = 0; i < alone.messages.size(); ++i) {
    EXPECT_EQ(alone.messages[i].type, helped.messages[i].type);
    EXPECT_EQ(alone.messages[i].text, helped.messages[i].text);
  }
  if (alone.model != nullptr) {
    EXPECT_EQ(difference(*alone.model, *helped.model), "");
  }
}

// Every .mps file in the netlib and miplib3 folders is read with 3 workers and chunk size 4096.
// The final count check keeps the test from passing when the folders hold few or no files.
TEST(MpsReaderThreads, RealModelsReadAsByOneThread) {
  VELQUORA_NEEDS_SHARED_DATA();
  const std::filesystem::path data = VELQUORA_SHARED_DATA;
  int files = 0;
  for (const char* folder : {"netlib", "miplib3"}) {
    for (const auto& entry : std::filesystem::directory_iterator(data / folder)) {
      if (entry.path().extension() != ".mps") continue;
      expect_same_read(entry.path().string(), threads(3, 4096));
      ++files;
    }
  }
  EXPECT_GT(files, 100);
}

// Eight reads run at once, each on its own thread with its own copy of the path string captured in
// the lambda.
TEST(MpsReaderThreads, ReadsAtOnceShareTheThreads) {
  VELQUORA_NEEDS_SHARED_DATA();
  // More reads than processors, each asking for workers: some get fewer or
  // none and read on their own.
  const std::filesystem::path data = VELQUORA_SHARED_DATA;
  std::vector<std::thread> readers;
  for (const char* file : {"netlib/pilot87.mps", "netlib/fit2d.mps", "miplib3/mitre.mps", "miplib3/air04.mps",
                           "netlib/maros-r7.mps", "netlib/d2q06c.mps", "miplib3/fiber.mps", "netlib/greenbea.mps"})
    readers.emplace_back([path = (data / file).string()] { expect_same_read(path, threads(4, 4096)); });
  // Each thread is joined before the vector is destroyed, because destroying a joinable
  // std::thread calls std::terminate.
  for (std::thread& reader : readers) reader.join();
}

// Small models are read with chunk sizes 1, 13 and 200, so chunk edges land at many points inside
// lines.
TEST(MpsReaderThreads, TinyChunksOnRealModels) {
  VELQUORA_NEEDS_SHARED_DATA();
  const std::filesystem::path data = VELQUORA_SHARED_DATA;
  for (const char* file : {"netlib/afiro.mps", "netlib/blend.mps", "miplib3/p0033.mps", "miplib3/stein27.mps"})
    for (const std::size_t chunk : {1, 13, 200})
      expect_same_read((data / file).string(), threads(3, chunk));
}

// A large COLUMNS section with one odd line (or several) in its middle.
std::string crafted(const std::string& odd, const std::string& end = "RHS\n    RHS r1 1\nENDATA\n") {
  // Builds an objective row obj and 40 L rows r0 to r39, then 300 columns of two lines each.
  // Column 5, for example, gives c5 obj 2 r5 1.5 and then c5 r6 -2e-3, since 5 % 7 - 3 = 2 and (5
  // + 1) % 40 = 6.
  std::string text = "NAME crafted\nROWS\n N obj\n";
  for (int r = 0; r < 40; ++r) text += " L r" + std::to_string(r) + "\n";
  text += "COLUMNS\n";
  for (int c = 0; c < 300; ++c) {
    const std::string column = "    c" + std::to_string(c) + "  ";
    // The objective coefficient c % 7 - 3 runs from -3 to 3, so columns 3, 10, 17 and so on carry
    // an explicit zero objective entry.
    text += column + "obj " + std::to_string(c % 7 - 3) + "  r" + std::to_string(c % 40) + " 1.5\n";
    text += column + "r" + std::to_string((c + 1) % 40) + " -2e-3\n";
    // The odd text follows column 150's two lines, far from both ends of the section.
    if (c == 150) text += odd;
  }
  return text + end;
}

// The same model with a large BOUNDS section, the odd lines in its middle.
std::string crafted_bounds(const std::string& odd, const std::string& end = "ENDATA\n") {
  // Bound types cycle by c % 9 over 300 columns, so each type occurs 33 or 34 times.
  static const char* const kTypes[] = {"UP", "LO", "FX", "MI", "PL", "BV", "LI", "UI", "FR"};
  std::string text = "BOUNDS\n";
  for (int c = 0; c < 300; ++c) {
    const std::string type = kTypes[c % 9];
    // A value c % 11 - 5 follows types at positions 0 to 2 and 6 to 8 (UP, LO, FX, LI, UI, FR),
    // while MI, PL and BV lines end at the column name. Column 7, for example, gives " UI BND c7
    // 2".
    text += " " + type + " BND c" + std::to_string(c) + (c % 9 < 3 || c % 9 > 5 ? " " + std::to_string(c % 11 - 5) : "") + "\n";
    // Every fourth column gets a second line, LO -1.25, so some columns have two bound lines in a
    // row.
    if (c % 4 == 0) text += " LO BND c" + std::to_string(c) + " -1.25\n";
    if (c == 150) text += odd;
  }
  // The bounds are passed as the end text of crafted, replacing its default RHS section, so these
  // files go from COLUMNS straight to BOUNDS.
  return crafted("", text + end);
}

TEST(MpsReaderThreads, CraftedLinesAnywhereReadAsByOneThread) {
  struct Case {
    const char* what;
    std::string text;
  };
  // A 5000-character name is longer than chunk sizes 1, 64 and 1000, so one name crosses chunk
  // edges.
  const std::string long_name(5000, 'n');
  // Cases that end in a failed read are compared as well: expect_same_read requires the same
  // messages and the same missing model.
  const Case cases[] = {
      {"plain", crafted("")},
      {"markers", crafted("    M1 'MARKER' 'INTORG'\n    i1 r1 1\n    i1 r2 2\n    M2 'MARKER' 'INTEND'\n")},
      {"bad marker", crafted("    M1 'MARKER' 'INTEND'\n")},
      {"comments, blanks and carriage returns",
       crafted("* a comment\n\n   \t \n    k1 r1 1\r\n    k1 r2 2 $ described\n*    k1 r3 3\n")},
      {"repeated entry", crafted("    k1 r1 1\n    k1 r1 2\n")},
      {"repeated entry in one line", crafted("    k1 r1 1 r1 2\n")},
      {"repeated objective entry", crafted("    k1 obj 1\n    k1 obj 2\n")},
      {"unknown rows", crafted("    k1 nowhere 1 r2 3\n    k1 r3 0 elsewhere 0\n    k2 missing 4\n")},
      {"bad number", crafted("    k1 r1 1 r2 1.5D+02\n")},
      {"column described twice", crafted("    c3 r1 1\n")},
      {"wrong field count", crafted("    k1 r1\n")},
      {"zeros", crafted("    k1 r1 0 r2 -0\n    k2 r1 0.0\n")},
      {"long names", crafted("    " + long_name + " r1 1\n    " + long_name + " r2 2\n")},
      {"section ends with no newline at the end", crafted("", "RHS\n    RHS r1 1\nENDATA")},
      {"file ends inside the section", crafted("", "    k9 r1 1")},
      {"sections after", crafted("", "RHS\n  RHS r1 1\nBOUNDS\n UP BND c1 4\nRANGES\n  RNG r2 3\nENDATA\n")},
      {"unknown section", crafted("", "SOS\nENDATA\n")},
      {"bounds", crafted_bounds("")},
      {"bounds without a vector name", crafted_bounds(" UP c1 4\n MI c2\n FR c3 extra\n")},
      {"bound comments and blanks", crafted_bounds("* a comment\n\n UP BND c7 2 $ why\n")},
      {"bound of an unknown type", crafted_bounds(" XX BND c1 4\n")},
      {"bound of an unknown column", crafted_bounds(" UP BND nowhere 4\n")},
      {"bound without its value", crafted_bounds(" UP BND c1\n")},
      {"bound with a bad number", crafted_bounds(" UP BND c1 4x\n")},
      {"bound line too short", crafted_bounds(" UP\n")},
      {"bounds then another section", crafted_bounds("", "RANGES\n RNG r2 3\nENDATA\n")},
      {"file ends inside the bounds", crafted_bounds("", " UP BND c1 9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is written once, then read under all eight combinations of 1 or 3 workers and
    // chunk sizes 1, 64, 1000 and 1 << 20. The last size is larger than any of these texts.
    const std::string path = write_temp(c.text);
    for (const unsigned workers : {1u, 3u})
      for (const std::size_t chunk : {1, 64, 1000, 1 << 20}) expect_same_read(path, threads(workers, chunk));
  }
}

TEST(MpsReaderThreads, FailureComesAtTheSameLine) {
  // A failure deep in a large section stops the read with one message, the
  // entries before it reported first.
  const std::string path = write_temp(crafted("    k1 nowhere 1\n    k1 r1 x\n    k2 other 1\n"));
  const MpsReadThreads settings = threads(3, 7);
  const ReadResult result = read_path(path, &settings);
  // The unknown row nowhere gives a message and the read goes on. The number x then ends the read,
  // so the unknown row other on the next line is never reported and no model comes back.
  EXPECT_EQ(result.model, nullptr);
  ASSERT_EQ(result.messages.size(), 2u);
  EXPECT_NE(result.messages[0].text.find("nowhere"), std::string::npos);
  EXPECT_NE(result.messages[1].text.find("\"x\""), std::string::npos);
}

}  // namespace
}  // namespace velquora::cpp_impl
