// Accelerator tables: keys that run commands.
#pragma once

#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/resource_model.h"

namespace ui {

class Accelerators {
  public:
    Accelerators() = default;
    explicit Accelerators(std::vector<AcceleratorTemplate> keys) : keys_(std::move(keys)) {}

    // The command of a key-down event; 0 when the table has none for it.
    int CommandFor(const KeyEvent& event) const;
    const std::vector<AcceleratorTemplate>& Keys() const { return keys_; }

  private:
    std::vector<AcceleratorTemplate> keys_;
};

// The accelerator table of the resources with id (empty when there is none).
Accelerators LoadAccelerators(int id);

}  // namespace ui
