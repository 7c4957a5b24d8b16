#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "logic/core/COrderPackage.h"

class CLogic;

// The order targets' input: a run of order packages in the comms layer's
// framing ([u16 kind][u32 length][payload], little-endian), each length
// capped by what remains; a long input is cut at 256 packages, enough to
// reach every state.
std::vector<std::unique_ptr<COrderPackage>> ReadOrderPackages(const uint8_t* data, size_t size);

// Every selected id of the players names a living unit of the selecting
// player (a broken one stops the target).
void CheckSelections(const CLogic& logic, std::initializer_list<int32_t> players);
