# Writes the desktop entry at install time, pointing at the program under the prefix in use
# (cmake --install --prefix included). Input: HALVORA_DESKTOP_IN, the entry's template.
# The path is one quoted argument: inside the quotes backslash, quote, dollar and backquote are
# escaped by a backslash, which the entry's string rules write doubled; a percent sign is doubled.
set(exec "${CMAKE_INSTALL_PREFIX}/halvora")
string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
string(REPLACE "\"" "\\\\\"" exec "${exec}")
string(REPLACE "$" "\\\\$" exec "${exec}")
string(REPLACE "`" "\\\\`" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
file(READ "${HALVORA_DESKTOP_IN}" entry)
string(REPLACE "@HALVORA_EXEC@" "\"${exec}\"" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/halvora.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
