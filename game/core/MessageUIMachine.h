#pragma once

namespace hm {

class MachineController;

// Opens the machine panel for one machine.
struct MessageUIMachine {
    MachineController* machine = nullptr;
};

}  // namespace hm
