// Reading a height typed in centimetres, or in feet and inches, with the messages of either the
// account screens ("your height") or the calculators.
#pragma once

#include <QString>
#include <optional>

struct THeightText {
    bool Metric = true;
    QString Cm;
    QString Ft;
    QString In;
};

enum class THeightField { Cm, Ft, In };

// The account screens (set-up, personal information) speak of "your height".
enum class THeightMessages { Personal, Calculator };

struct THeightProblem {
    QString Message;
    THeightField Field;
};

// The height in cm, or the first problem: empty or unreadable fields in their order, then a
// height outside 50 to 250 cm (focus on the centimetre or the feet field).
std::optional<THeightProblem> ReadHeight(const THeightText& in, THeightMessages messages,
                                         double& cm);

// The fields of a stored height: whole cm, or feet and inches (at most two decimals).
THeightText HeightForDisplay(double cm, bool metric);
