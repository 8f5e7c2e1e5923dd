/*
 * Exposes the public CreateModel entry point by returning a model from create_model.
 */
#include "model/model_impl.h"
#include "velquora/factories.h"

velquora::IModel* CreateModel() { return velquora::cpp_impl::create_model(); }
