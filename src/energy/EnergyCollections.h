// The payload classes of the account collections that the energy subsystem keeps.
#pragma once

// Registers the bodyweight, daily energy, diet-composition goal, weight goal, measurements,
// phases and recovery payloads.
void RegisterEnergyCollections();
