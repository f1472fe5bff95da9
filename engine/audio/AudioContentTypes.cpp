/*
 * Makes AudioSource known to the content system under the name "AudioSource".
 */
#include "engine/audio/AudioContentTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Register.h"

namespace engine {

void RegisterAudioTypes() { RegisterComponent<AudioSource>("AudioSource"); }

} // namespace engine
