# The layers of src/ and what each one uses, in one place: CMakeLists.txt links
# library ko_<layer> with exactly ko_<used> for each layer it uses, and
# cmake/CheckLayers.cmake ("LayerIncludes") allows a file of src/<layer>/ to
# include exactly the headers of <layer>/ and of the layers it uses.
#
#   engine <- data, audio, ads <- core <- ui <- bot <- scenes <- app   (demo beside scenes)
#
# A layer uses only layers listed before it, so no use points back up.
set(KO_LAYERS engine data audio ads core ui bot scenes demo app)

set(KO_LAYER_USES_engine)
set(KO_LAYER_USES_data engine)
set(KO_LAYER_USES_audio engine)
set(KO_LAYER_USES_ads engine)
set(KO_LAYER_USES_core engine data audio ads)
set(KO_LAYER_USES_ui engine data audio ads core)
# The autoplay bot plays as a person would: it reads the column and presses
# the interface's buttons by name, so it sits above the interface.
set(KO_LAYER_USES_bot engine ads core)
set(KO_LAYER_USES_scenes engine data audio ads core ui bot)
# The demonstration sheets draw engine widgets and the game's pictures.
set(KO_LAYER_USES_demo engine data core)
# The command line and the frame loop start the game's scenes or the sheets.
set(KO_LAYER_USES_app engine scenes demo)
