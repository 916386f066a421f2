// The account collections of the training subsystem (user columns, grid layout, workouts,
// personal records, options) and what the rest of the program learns from them.
#pragma once

// Registers the payloads of collections 118 to 122 and installs the calendar's workout icon.
void RegisterTrainingCollections();

// Icon 2 of the calendar: the day's collection-120 record holds a workout (an unreadable day
// shows none).
bool DayHasWorkout(double day);

// Loads the newest days of collection 120 until seven of them hold a workout (unreadable days are
// skipped and left as they are).
void PreloadRecentWorkouts();
