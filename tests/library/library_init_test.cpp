// What the process holds once the library is loaded, before any model is
// made. This program makes no model before these checks.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "cloud/service/client_state.h"
#include "core/message_catalog.h"
#include "files/lp/lp_keywords.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {
namespace {

TEST(LibraryInit, ProcessStateIsReadyBeforeAnyModel) {
  EXPECT_EQ(MessageCatalog::instance().language, 0);
  EXPECT_EQ(MessageCatalog::instance().table, &kRussianCatalog);

  const std::string address = nimbarest::client_state().settings.string_settings.at("remote_solver_address");
  EXPECT_EQ(address, default_service_address());
  const std::string path = "/api/v1/calculations/";
  ASSERT_GE(address.size(), path.size());
  EXPECT_EQ(address.substr(address.size() - path.size()), path);
  EXPECT_EQ(nimbarest::client_state().settings.string_settings.size(), 1u);
  EXPECT_TRUE(nimbarest::client_state().calc_uid.empty());
  EXPECT_FALSE(nimbarest::client_state().log_stream.is_open());

  ASSERT_NE(get_names_holder(), nullptr);
  EXPECT_EQ(get_names_holder()->blocks.size(), 1u);

  EXPECT_EQ(find_lp_keyword("subject to"), LpSection::constraints);
}

// Loading the shared library must leave the host on its character set:
// either the catalog's locale was set (UTF-8 only) or nothing changed.
TEST(LibraryInit, LoadingKeepsTheHostOnUtf8) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no UTF-8 locale here";
  void* library = dlopen(VELQUORA_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");

  using CreateFn = void* (*)();
  using IntFn = int (*)(void*);
  using ReleaseFn = void (*)(void*);
  auto create = reinterpret_cast<CreateFn>(dlsym(library, "Model_Create"));
  auto error_code = reinterpret_cast<IntFn>(dlsym(library, "Model_GetErrorCode"));
  auto release = reinterpret_cast<ReleaseFn>(dlsym(library, "Model_Release"));
  ASSERT_TRUE(create && error_code && release);
  void* model = create();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(error_code(model), 0);
  release(model);
  dlclose(library);
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace velquora::cpp_impl
