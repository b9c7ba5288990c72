#include "gradebook/gradebook_ports.h"

namespace gradebook {

TGradebookPorts& GradebookPorts() {
    static TGradebookPorts ports;
    return ports;
}

}  // namespace gradebook
