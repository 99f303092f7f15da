/*
 * Answers an import's questions with nobody present: boxes become messages and count as accepted,
 * and the frame rate comes from Rate.
 */
#include "commands/WindowlessServices.h"

namespace subtrak {

bool TWindowlessServices::ShowBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    Messages.ShowBox(text, caption, kind);
    return true;
}

bool TWindowlessServices::ShowFpsDialog(double& fps)
{
    if (!Rate)
        return false;
    fps = *Rate;
    return true;
}

void TWindowlessServices::OfferFilmRate(const std::string&, const TFilmReading& film)
{
    if (film.Rate) {
        Rate = OfferedRate(*film.Rate).Value();
        Source = TRateSource::Film;
    } else {
        // Set again from the policy, so that a film's rate taken for an earlier file does not
        // carry over.
        Rate = Policy.Rate;
        Source = TRateSource::Fallback;
    }
}

}  // namespace subtrak
