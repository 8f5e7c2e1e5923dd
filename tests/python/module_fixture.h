#pragma once

// A library model with variables x, y, z wrapped by the client API, for the
// module's units.

#include <memory>

#include "velquora/client/client.h"
#include "velquora/factories.h"

namespace velquorapy::test {

struct ModelWithVariables {
  std::shared_ptr<velquora::IModel> model{CreateModel(), velquora::release_interface};

  velquora::Variable add(const char* name, double lower = 0.0, double upper = velquora::kVelquoraInf,
                         velquora::variable_type type = velquora::continuous) {
    return velquora::Variable(model->AddVariable(type, name, lower, upper, 0.0));
  }

  velquora::Variable x = add("x");
  velquora::Variable y = add("y");
  velquora::Variable z = add("z");
};

}  // namespace velquorapy::test
