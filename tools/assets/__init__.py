"""Asset generator modules for Tulbenki (see tools/make_assets.py)."""
