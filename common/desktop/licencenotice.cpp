/*
 * Builds one translatable rich-text string on demand and keeps no state.
 */
#include "licencenotice.h"

QString LicenceNotice::html()
{
    // The adjacent literals join into one tr() key, so any edit to the wording loses its existing
    // translations.
    return tr("<p>This program is free software: you can redistribute it and/or modify it under the terms of "
              "the GNU General Public License as published by the Free Software Foundation, either version 3 "
              "of the License, or (at your option) any later version. It comes with ABSOLUTELY NO WARRANTY; "
              "see <a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">the GNU General Public License</a> "
              "for details.</p>"
              "<p>Qt is used under the GNU LGPL version 3, Speex under its BSD licence.</p>");
}
