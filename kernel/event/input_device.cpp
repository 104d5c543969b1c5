/*
 * Gives input devices their starting kind and state, one shared drawing guard and their order in
 * the manager's list.
 */
#include "kernel/event/input_device.hpp"

volatile std::int16_t UI_INPUT_DEVICE::drawingGuard = 0;

UI_INPUT_DEVICE::UI_INPUT_DEVICE(EVENT_TYPE deviceKindValue, EVENT_TYPE stateValue)
    : deviceKind(deviceKindValue), state(stateValue)
{
}

std::int16_t CompareDeviceTypes(UI_LIST_NODE *existing, UI_LIST_NODE *node)
{
    // Negative when existing belongs ahead of node: keyboard 10 against mouse 30 gives -20.
    return static_cast<std::int16_t>(static_cast<UI_INPUT_DEVICE *>(existing)->deviceKind -
                                     static_cast<UI_INPUT_DEVICE *>(node)->deviceKind);
}
