#include "cloud/transport/multipart_upload.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/catalog_ids.h"
#include "core/message_catalog.h"
#include "tests/cloud/recording_reporter.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace nimbarest {
namespace {

using velquora::cpp_impl::TemporaryPath;

using velquora_test::RecordingReporter;

using velquora::cpp_impl::MessageCatalog;

// The whole of one gzip stream; an error or a cut stream fails the test.
std::string gunzip(const std::string& compressed) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char piece[65536];
  int status;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(piece);
    stream.avail_out = sizeof piece;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(piece, sizeof piece - stream.avail_out);
  } while (status == Z_OK);
  inflateEnd(&stream);
  EXPECT_EQ(status, Z_STREAM_END);
  EXPECT_EQ(stream.avail_in, 0u);
  return out;
}

// Each test's temporary directory is a folder of its own, so what a body
// leaves behind shows there.
class MultipartBody : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmpdir = getenv("TMPDIR");
    old_tmpdir_ = tmpdir ? tmpdir : "";
    setenv("TMPDIR", scratch_.path().c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    }
  }

  std::size_t files_in_folder() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()));
  }

  // A source file under the test's folder, held for removal.
  std::unique_ptr<TemporaryPath> source(const std::string& name, const std::string& content) {
    auto holder = std::make_unique<TemporaryPath>(name, "", folder_.string(), true, false);
    std::ofstream(holder->path(), std::ios::binary) << content;
    return holder;
  }

  velquora::test::ScratchFolder scratch_;
  const std::filesystem::path folder_{scratch_.path()};
  std::string old_tmpdir_;
};

const std::string kB = kMultipartBoundary;

TEST_F(MultipartBody, LaysOutFieldsThenTheFileByteForByte) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string content;
    std::string expected_head;
  };
  const std::string file_head = "Content-Disposition: form-data; name=\"file\"; filename=\"start.sol\"\r\n\r\n";
  const Case cases[] = {
      {{{"key", "uploads/1"}, {"policy", "cG9s"}},
       "# Velquora Solution File Version 1.1\n\n# Columns  1\nx 1\n",
       "--" + kB + "\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nuploads/1\r\n" + "--" + kB +
           "\r\nContent-Disposition: form-data; name=\"policy\"\r\n\r\ncG9s\r\n"},
      {{}, "x 1\n", ""},  // no fields: the file part comes first
      {{}, "", ""},       // an empty file: its part has no content bytes
  };
  for (const Case& c : cases) {
    RecordingReporter prepare;
    MultipartBodyWriter writer(&prepare);
    for (const auto& [name, value] : c.fields) writer.add_field(name, value);
    writer.add_file(source("start.sol", c.content), "", false);
    const std::string body = velquora::test::read_text(writer.body_path());
    EXPECT_EQ(body, c.expected_head + "--" + kB + "\r\n" + file_head + c.content + "\r\n--" + kB + "--\r\n");
    EXPECT_EQ(prepare.starts, 1);
    EXPECT_EQ(prepare.reports.empty() ? 0u : prepare.reports.back(), c.content.size());
  }
}

TEST_F(MultipartBody, CompressesTheModelIntoACompleteGzipStream) {
  std::string model;
  for (int i = 0; i < 20000; ++i) model += "    x" + std::to_string(i) + "  obj  1.5  c1  2\n";
  for (const std::string& content : {model, std::string()}) {
    MultipartBodyWriter writer(nullptr);
    writer.add_file(source("m.mps", content), "", true);
    const std::string body = velquora::test::read_text(writer.body_path());
    const std::string head =
        "--" + kB + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"m.mps.gz\"\r\n\r\n";
    const std::string closing = "\r\n--" + kB + "--\r\n";
    ASSERT_EQ(body.compare(0, head.size(), head), 0);
    ASSERT_EQ(body.compare(body.size() - closing.size(), closing.size(), closing), 0);
    const std::string compressed = body.substr(head.size(), body.size() - head.size() - closing.size());
    EXPECT_EQ(gunzip(compressed), content);
    EXPECT_EQ(compressed.substr(4, 4), std::string(4, '\0'));  // no modification time
  }
}

TEST_F(MultipartBody, KeepsTheBodyFilePrivateAndRemovesBothFiles) {
  std::string body_path;
  std::string source_path;
  {
    MultipartBodyWriter writer(nullptr);
    auto start = source("start.sol", "x 1\n");
    source_path = start->path();
    writer.add_file(std::move(start), "", false);
    body_path = writer.body_path();
    const std::string name = std::filesystem::path(body_path).filename();
    EXPECT_EQ(std::filesystem::path(body_path).parent_path(), std::filesystem::temp_directory_path());
    EXPECT_EQ(name.size(), 6u + 32u + 3u);
    EXPECT_EQ(name.substr(0, 6), "mltprt");
    EXPECT_EQ(name.substr(38), "tmp");
    struct stat status {};
    ASSERT_EQ(stat(body_path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A further part discards the written body.
    writer.add_field("key", "k");
    EXPECT_FALSE(std::filesystem::exists(body_path));
    body_path = writer.body_path();
    EXPECT_NE(velquora::test::read_text(body_path).find("name=\"key\""), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(body_path));
  EXPECT_FALSE(std::filesystem::exists(source_path));
}

TEST_F(MultipartBody, FailsOnASourceItCannotReadLeavingNoFile) {
  // A source that cannot be opened, and one that opens but cannot be read.
  const std::string missing = (folder_ / "missing.sol").string();
  std::filesystem::create_directory(folder_ / "folder.mps");
  struct Case {
    std::string name;
    bool gzip;
    std::string text;  // empty: any failure
  };
  const Case cases[] = {
      {"missing.sol", false, MessageCatalog::get_message(velquora::cpp_impl::kUploadSourceOpenMessage) + missing},
      {"missing.sol", true, MessageCatalog::get_message(velquora::cpp_impl::kUploadSourceOpenMessage) + missing},
      {"folder.mps", true, ""},
  };
  for (const Case& c : cases) {
    const std::size_t before = files_in_folder();
    {
      MultipartBodyWriter writer(nullptr);
      writer.add_file(std::make_unique<TemporaryPath>(c.name, "", folder_.string(), false, false), "", c.gzip);
      try {
        writer.write();
        ADD_FAILURE() << c.name << " was read";
      } catch (const std::runtime_error& error) {
        if (!c.text.empty()) {
          EXPECT_EQ(error.what(), c.text);
        }
      }
    }
    EXPECT_EQ(files_in_folder(), before) << c.name;  // the body file went with the writer
  }
}

TEST_F(MultipartBody, FailsWhenTheBodyCannotBeWrittenWhole) {
  // A file size limit makes the body's writes fail as a full disk would.
  MultipartBodyWriter writer(nullptr);
  writer.add_file(source("m.mps", std::string(1 << 20, 'a')), "", false);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old_limit;
  limit.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limit);
  bool failed = false;
  try {
    writer.write();
  } catch (const std::exception&) {
    failed = true;
  }
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(failed);
  EXPECT_EQ(files_in_folder(), 1u);  // the source alone
}

TEST_F(MultipartBody, RefusesFieldsThatWouldBreakTheBody) {
  const std::pair<std::string, std::string> refused[] = {
      {"key\r\nX-Injected: 1", "v"},   {"key", "v\r\n--boundary"},     {"ke\"y", "v"},
      {std::string("key\0x", 5), "v"}, {"key", std::string("v\0", 2)}, {"key", "v\n"},
  };
  for (const auto& [name, value] : refused) {
    MultipartBodyWriter writer(nullptr);
    EXPECT_THROW(writer.add_field(name, value), std::runtime_error) << name << "=" << value;
  }
  // A file name is announced with its quote and line breaks encoded.
  MultipartBodyWriter writer(nullptr);
  writer.add_file(source("plain", "x"), "a\"b\r\nc", false);
  EXPECT_NE(velquora::test::read_text(writer.body_path()).find("filename=\"a%22b%0D%0Ac\"\r\n"), std::string::npos);
}

TEST(FileSize, TellsTheSizeOrNamesTheFileItCannotOpen) {
  const velquora::test::ScratchFolder scratch;
  const std::string path = scratch.file("sized");
  velquora::test::write_text(path, std::string(12345, 'z'));
  EXPECT_EQ(file_size(path), 12345u);
  std::filesystem::remove(path);
  try {
    file_size(path);
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), MessageCatalog::get_message(velquora::cpp_impl::kFileSizeOpenMessage) + path);
  }
}

}  // namespace
}  // namespace nimbarest
