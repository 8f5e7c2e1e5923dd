/*
 * Runs the MPS reader on a file, or on text first written to a fresh scratch file, with logging on
 * and every message kept with its type beside the model. The log callback appends to the result's
 * own message list, and has_message then lets a test look for a message by type and text.
 */
#pragma once

// Reads MPS texts and files with every logged message kept, for the reader's
// tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/mps/mps_reader.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace velquora::cpp_impl::mps_test {

struct Message {
  int type;
  std::string text;
};

struct ReadResult {
  std::shared_ptr<record::Model> model;
  std::vector<Message> messages;

  // Matches on a substring, so a catalog text is found whatever precedes it in the message.
  bool has_message(int type, const std::string& text) const {
    for (const Message& message : messages)
      if (message.type == type && message.text.find(text) != std::string::npos) return true;
    return false;
  }
};

// The data pointer must be the message vector given as log_callback_data.
inline void collect(int type, const char* text, void* data) {
  static_cast<std::vector<Message>*>(data)->push_back(Message{type, text});
}

inline ReadResult read_path(const std::string& path) {
  // Static so the pointer given to the log options stays valid.
  static const bool on = true;
  ReadResult result;
  VelquoraLogOptions log;
  log.output_flag = &on;
  log.log_callback = collect;
  log.log_callback_data = &result.messages;
  result.model = read_mps_file(path.c_str(), log);
  return result;
}

// A fresh folder per file, so a test may also name the file.
inline std::string write_temp(const std::string& content, const std::string& file_name = "model.mps") {
  // Each call takes a new folder number, so two texts never share a file.
  static int counter = 0;
  const std::string dir = velquora::test::process_scratch().file(std::to_string(counter++));
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + file_name;
  velquora::test::write_text(path, content);
  return path;
}

inline ReadResult read_text(const std::string& content) { return read_path(write_temp(content)); }

}  // namespace velquora::cpp_impl::mps_test
