#pragma once

// The command-line options of a simulated board (zorvel-sim, and any tool
// that starts boards in-process): the model, its identity, its bootloader and
// its faults. Numbers are decimal, or hexadecimal with 0x; codes are hexadecimal.

#include "sim/SimConfig.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace qz {

// Adds --model and every identity, bootloader and fault option.
void AddSimOptions(QCommandLineParser& parser);

// The names of the options AddSimOptions adds ("model", "serial", …).
QStringList SimOptionNames();

// The configuration the parsed options describe, or nothing with a message
// naming the option and what is wrong with its value.
std::optional<SimConfig> SimConfigFromOptions(const QCommandLineParser& parser, QString* error);

}  // namespace qz
