/*
 * Keeps the process-wide list of held model keys. Each ModelHold adds one entry per hold and
 * removes only its own entries when it ends, so overlapping holds of one model keep it held.
 */
#include "python/model_use.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velquorapy {

bool detail::key_held(const void* key) {
  return key != nullptr && std::find(held_model_keys.begin(), held_model_keys.end(), key) != held_model_keys.end();
}

void refuse_model_in_use() { throw std::runtime_error("the model is in use by another thread"); }

void never_initialised(PyObject* object) {
  throw pybind11::type_error(std::string(Py_TYPE(object)->tp_name) +
                             " object was never initialised (__init__ was not called)");
}

ModelHold::~ModelHold() {
  if (model_held_ != nullptr) *model_held_ = false;
  std::vector<const void*>& held = detail::held_model_keys;
  for (const void* key : keys_) {
    // Absent only when entering it ran out of memory.
    const auto found = std::find(held.begin(), held.end(), key);
    // Only one occurrence is erased, so another hold of the same key keeps its entry.
    if (found != held.end()) held.erase(found);
  }
}

bool ModelHold::hold(const void* key) {
  if (key == nullptr) return false;
  // The key goes into keys_ first, so if the shared push_back throws, the destructor simply finds
  // no entry to remove.
  keys_.push_back(key);
  detail::held_model_keys.push_back(key);
  return true;
}

void ModelHold::hold_model(bool& held, const void* key) {
  held = true;
  // The flag is set and cleared by this hold even when key is null.
  model_held_ = &held;
  hold(key);
}

}  // namespace velquorapy
