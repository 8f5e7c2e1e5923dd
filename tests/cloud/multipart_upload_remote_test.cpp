#include "cloud/transport/multipart_upload.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cloud/service/client_state.h"
#include "cloud/transport/https_transport.h"
#include "tests/cloud/recording_reporter.h"
#include "tests/cloud/stand_in_fixture.h"
#include "tests/support/file_text.h"

namespace nimbarest {
namespace {

using velquora::cpp_impl::TemporaryPath;

using velquora_test::RecordingReporter;

using velquora_test::has_journal_header;
using velquora_test::journal_header;

using velquora::test::read_text;

class MultipartUpload : public velquora_test::StandInTest {
 protected:
  void TearDown() override {
    client_state().upload_url.clear();
    client_state().upload_fields.clear();
    client_state().settings.string_settings.erase("http_proxy");
    velquora_test::StandInTest::TearDown();
  }

  // Asks the stand-in for a calculation and keeps its upload address and
  // fields as the client does; returns the calculation's id.
  std::string create_calculation() {
    HttpsRequest request;
    request.message.method(http::verb::post);
    request.message.version(11);
    request.message.set("X-API-KEY", kApiKey);
    request.message.body() = "{}";
    request.timeout = 10;
    const auto reply = nlohmann::json::parse(https_request(request, service_address(), "").body());
    client_state().upload_url = reply["url"];
    client_state().upload_fields.clear();
    for (const auto& [name, value] : reply["fields"].items()) client_state().upload_fields[name] = value;
    client_state().settings.int_settings["remote_timeout"] = 10;
    return reply["calc_uid"];
  }

  std::unique_ptr<TemporaryPath> source(const std::string& name, const std::string& content) {
    auto holder = std::make_unique<TemporaryPath>(name, "", folder(), true, false);
    std::ofstream(holder->path(), std::ios::binary) << content;
    return holder;
  }
};

// Both files arrive byte for byte (the model after unpacking), in requests
// that carry the store's fields and no key, directly and through a proxy.
TEST_F(MultipartUpload, DeliversTheFilesByteForByte) {
  start_stand_in();
  start_proxy();
  std::string model = "NAME          M\nROWS\n N  obj\n L  c1\nCOLUMNS\n";
  for (int i = 0; i < 5000; ++i) model += "    x" + std::to_string(i) + "  obj  1  c1  1\n";
  model += "RHS\n    rhs  c1  10\nENDATA\n";
  const std::string start = "# Velquora Solution File Version 1.1\n\n# Columns  1\nx0 1\n";
  for (const std::string& proxy : {std::string(), proxy_address()}) {
    client_state().settings.string_settings["http_proxy"] = proxy;
    const std::string uid = create_calculation();
    auto start_file = source("start.sol", start);
    auto model_file = source("m.mps", model);
    const std::string start_path = start_file->path();
    const std::string model_path = model_file->path();

    RecordingReporter prepare;
    RecordingReporter upload;
    upload_file(std::move(start_file), false, nullptr, upload);
    upload_file(std::move(model_file), true, &prepare, upload);

    EXPECT_FALSE(std::filesystem::exists(start_path));
    EXPECT_FALSE(std::filesystem::exists(model_path));
    const std::string received = folder() + "/service/" + uid + "/";
    EXPECT_EQ(read_text(received + "start.sol"), start);
    EXPECT_EQ(read_text(received + "m.mps"), model);
    EXPECT_EQ(prepare.reports.back(), model.size());

    const auto entries = journal();
    const auto& last = entries.back();
    EXPECT_EQ(last["target"], "/upload/" + uid);
    EXPECT_FALSE(has_journal_header(last, "X-API-KEY"));
    EXPECT_EQ(journal_header(last, "Accept"), "*/*");
    EXPECT_EQ(journal_header(last, "Content-Type"), std::string("multipart/form-data; boundary=") + kMultipartBoundary);
    EXPECT_EQ(journal_header(last, "Content-Length"), std::to_string(upload.total));
    EXPECT_EQ(read_text(last["body_file"]).size(), upload.total);
    EXPECT_GT(upload.reports.back(), upload.total);  // the header counts too
  }
  for (const auto& tunnel : proxy_journal()) EXPECT_FALSE(has_journal_header(tunnel, "X-API-KEY"));
  EXPECT_EQ(proxy_journal().size(), 2u);  // the two uploads of the second round
}

// A refusing store is a status, not a key failure, and the files still go.
TEST_F(MultipartUpload, ReportsARefusedUploadAndRemovesTheFiles) {
  start_stand_in(R"({"rules": [{"path": "/upload/", "action": "status", "status": 403}]})");
  create_calculation();
  // The body file is made in the temporary directory: one of this test's own.
  const std::string temporary = folder() + "/tmp";
  std::filesystem::create_directory(temporary);
  setenv("TMPDIR", temporary.c_str(), 1);
  auto model_file = source("m.mps", "NAME M\nENDATA\n");
  const std::string model_path = model_file->path();
  RecordingReporter upload;
  try {
    upload_file(std::move(model_file), true, nullptr, upload);
    ADD_FAILURE() << "the upload was taken";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Http result : 403");
  }
  EXPECT_FALSE(std::filesystem::exists(model_path));
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
  EXPECT_EQ(journal().back()["action"], "status");
  unsetenv("TMPDIR");
}

TEST_F(MultipartUpload, RefusesAnUploadAddressWithALineBreak) {
  start_stand_in();
  create_calculation();
  client_state().upload_url += "\r\nX-Injected: 1";
  RecordingReporter upload;
  EXPECT_THROW(upload_file(source("start.sol", "x 1\n"), false, nullptr, upload), std::runtime_error);
  EXPECT_EQ(journal().size(), 1u);  // the calculation request alone
}

}  // namespace
}  // namespace nimbarest
