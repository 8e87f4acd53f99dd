# A desktop of the case's own: the XDG folders under the case's folder, and the SPC file
# type the players are registered for. Sourced by the runners.

# xdg_folders WORK: the XDG data, config, cache and runtime folders under WORK, made and
# exported (the runtime folder private, as a session's is).
xdg_folders() {
  export XDG_DATA_HOME=$1/data XDG_CONFIG_HOME=$1/config XDG_CACHE_HOME=$1/cache
  export XDG_DATA_DIRS="$XDG_DATA_HOME:/usr/local/share:/usr/share"
  export XDG_RUNTIME_DIR=$1/runtime
  mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages" "$XDG_CONFIG_HOME" \
    "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# write_mime_definition: the SPC file type, from --source-dir's data folder or as written here.
write_mime_definition() {
  local target=$XDG_DATA_HOME/mime/packages/velquist-spc.xml
  if [ -n "$source_dir" ] && [ -f "$source_dir/data/velquist-spc.xml" ]; then
    cp "$source_dir/data/velquist-spc.xml" "$target"
    return
  fi
  cat >"$target" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="audio/x-spc">
    <comment>SPC music file</comment>
    <glob pattern="*.spc"/>
    <magic priority="80">
      <match type="string" offset="0" value="SNES-SPC700 Sound File Data"/>
    </magic>
  </mime-type>
</mime-info>
XML
}
