#include "platform/bios/bios.hpp"

#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

namespace platform
{

namespace
{

// [SECTION] Timer channel 2 and the speaker gate (ports 42h, 43h, 61h)
class SPEAKER_PORTS : public PORT_DEVICE
{
public:
    void Reset()
    {
        divisor = 0;
        lowByteNext = true;
        port61 = 0;
        sounding = 0;
    }

    bool In(std::uint16_t port, std::uint8_t &value) override
    {
        if (port != 0x61) return false;
        value = port61;
        return true;
    }

    bool Out(std::uint16_t port, std::uint8_t value) override
    {
        switch (port)
        {
        case 0x43:
            // Channel 2, low byte then high byte: the divisor follows.
            if ((value & 0xC0) == 0x80) lowByteNext = true;
            return true;
        case 0x42:
            if (lowByteNext)
                divisor = static_cast<std::uint16_t>((divisor & 0xFF00) | value);
            else
                divisor = static_cast<std::uint16_t>((divisor & 0x00FF) | (value << 8));
            lowByteNext = !lowByteNext;
            Update();
            return true;
        case 0x61:
            port61 = value;
            Update();
            return true;
        case 0x40:
        case 0x41:
            return true;
        default:
            return false;
        }
    }

private:
    // The speaker sounds while both the gate (bit 0) and the data bit (bit 1) are on.
    void Update()
    {
        unsigned frequency = 0;
        if ((port61 & 3) == 3) frequency = TIMER_HZ / (divisor == 0 ? 0x10000u : divisor);
        if (frequency == sounding) return;
        sounding = frequency;
        if (HOST *host = Pc().Host()) host->SpeakerTone(frequency);
    }

    std::uint16_t divisor = 0;
    bool lowByteNext = true;
    std::uint8_t port61 = 0;
    unsigned sounding = 0;
};

SPEAKER_PORTS speakerPorts;

// [SECTION] Interrupts
void EquipmentInterrupt(REGISTERS &registers)
{
    registers.ax = Pc().Word(BIOS_DATA_SEGMENT, BDA_EQUIPMENT);
}

// No printer is attached: every port answers "not busy" with an I/O error, and nothing
// is printed.
void PrinterInterrupt(REGISTERS &registers)
{
    switch (registers.AH())
    {
    case 0x00:
        registers.SetAH(0x09); // time-out, I/O error
        break;
    case 0x01:
    case 0x02:
        registers.SetAH(0x88); // not busy, I/O error
        break;
    default:
        Pc().Unsupported(0x17, registers);
        break;
    }
}

void BreakInterrupt(REGISTERS &) {}

} // namespace

void ResetBios()
{
    VIRTUAL_PC &pc = Pc();
    // Maths coprocessor, 80x25 colour video, no drives, ports or printers.
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_EQUIPMENT, 0x0022);
    for (std::uint16_t i = 0; i < 3; ++i)
        pc.SetWord(BIOS_DATA_SEGMENT, static_cast<std::uint16_t>(BDA_PRINTER_PORTS + 2 * i), 0);
    pc.SetBuiltIn(0x11, EquipmentInterrupt);
    pc.SetBuiltIn(0x17, PrinterInterrupt);
    pc.SetBuiltIn(0x1B, BreakInterrupt);
    speakerPorts.Reset();
    pc.AddPortDevice(&speakerPorts);
}

void Sound(unsigned frequency)
{
    if (frequency == 0) frequency = 1;
    unsigned divisor = TIMER_HZ / frequency;
    if (divisor > 0xFFFF) divisor = 0xFFFF;
    if (divisor == 0) divisor = 1;
    PortOut(0x43, 0xB6);
    PortOut(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
    PortOut(0x42, static_cast<std::uint8_t>(divisor >> 8));
    PortOut(0x61, static_cast<std::uint8_t>(PortIn(0x61) | 3));
}

void NoSound()
{
    PortOut(0x61, static_cast<std::uint8_t>(PortIn(0x61) & ~3));
}

void Delay(unsigned milliseconds)
{
    if (HOST *host = Pc().Host()) host->Delay(milliseconds);
}

} // namespace platform
