/*
 * Defines the destructor of the no-op renderer, which only logs.
 */
#include "orvix/render/rendererdx9.h"

#include "orvix/core/logging.h"

namespace Orvix {

RendererDX9::~RendererDX9() { CSingleton<COrvixLogger>::Instance().Log("RendererDX9 object destroyed"); }

}  // namespace Orvix
